/*
 * Turns the argument list into PlayerOptions and reads the play list named by a list file.
 * CCommandLine goes over the arguments three times, for the list file, the plain files and the
 * switches with their values, and ParsePlayerOptions then asks it for each known switch. Unknown
 * switches raise no error but still count for anySwitch. Malformed numbers become 0 or the part
 * that can be read.
 */
#include "CCommandLine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

// "-p" is a switch; "-5" and a lone "-" are not, so they can follow a switch as its value.
bool CCommandLine::IsSwitch(const QString& argument) {
    return argument.size() > 1 && argument.at(0) == QLatin1Char('-') &&
           !(argument.at(1) >= QLatin1Char('0') && argument.at(1) <= QLatin1Char('9'));
}

CCommandLine::CCommandLine(const QStringList& arguments) {
    // The list file is looked for on its own: an absolute path begins with "/" here, so only "-"
    // marks what cannot be a list file.
    for (const QString& argument : arguments) {
        // This search does not stop at switches: for "-p list.txt" the list file is "list.txt",
        // while the list of files, which ends at the first switch, stays empty.
        if (!argument.startsWith(QLatin1Char('-'))) {
            m_listFile = argument;
            break;
        }
    }
    for (const QString& argument : arguments) {
        if (IsSwitch(argument)) {
            break;
        }
        if (!argument.startsWith(QLatin1Char('-'))) {
            m_files.append(argument);
        }
    }
    QString current;
    bool keep = false;
    for (const QString& argument : arguments) {
        if (IsSwitch(argument)) {
            current = argument;
            // A repeated switch adds nothing, and its values are dropped: "-t 3 -t 5" leaves only
            // "3".
            keep = !m_switches.contains(argument);
            if (keep) {
                m_switches.insert(argument, {});
            }
        } else if (!current.isEmpty() && keep) {
            m_switches[current].append(argument);
        }
    }
}

// An absent switch and one without values look the same here; HasSwitch tells them apart.
QString CCommandLine::Value(const QString& name) const {
    const QStringList values = m_switches.value(name);
    return values.isEmpty() ? QString() : values.first();
}

int AtoI(const QString& text) {
    int i = 0;
    while (i < text.size() &&
           (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t') ||
            text.at(i) == QLatin1Char('\n') || text.at(i) == QLatin1Char('\r') ||
            text.at(i) == QLatin1Char('\v') || text.at(i) == QLatin1Char('\f'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    long long value = 0;
    // isDigit also accepts digits of other scripts; the limit of 128 keeps the subtraction of '0'
    // valid.
    while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128) {
        value = value * 10 + (text.at(i).unicode() - '0');
        // Capping at each digit keeps the sum from overflowing, however long the text. The cap is
        // one above the largest int so that "-2147483648" comes out exactly; a positive
        // "99999999999" is clamped to 2147483647 at the end.
        if (value > 2147483648LL) {
            value = 2147483648LL;
        }
        ++i;
    }
    if (negative) {
        value = -value;
    }
    return static_cast<int>(std::clamp<long long>(value, -2147483647LL - 1, 2147483647LL));
}

// Checks only the first character and leaves the rest to AtoI: "-12" gives -12 and "12ab" gives
// 12, but " 12" and "+12" give 0.
int SignedDecimal(const QString& text) {
    if (text.isEmpty() || !(text.at(0) == QLatin1Char('-') ||
                            (text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9')))) {
        return 0;
    }
    return AtoI(text);
}

PlayerOptions ParsePlayerOptions(const QStringList& arguments) {
    const CCommandLine line(arguments);
    PlayerOptions options;
    options.listFile = line.ListFile();
    options.files = line.Files();
    options.anySwitch = line.HasAnySwitch();
    options.autoPlay = line.HasSwitch(QStringLiteral("-p"));
    options.exitAfterCount = line.HasSwitch(QStringLiteral("-x"));
    options.repeat = line.HasSwitch(QStringLiteral("-r"));
    options.fullScreen = line.HasSwitch(QStringLiteral("-f"));
    options.allExtracted = line.HasSwitch(QStringLiteral("-g"));
    options.iconMode = line.HasSwitch(QStringLiteral("-s"));
    // A switch that needs a value and has none is ignored.
    if (!line.Value(QStringLiteral("-t")).isEmpty()) {
        options.playCount = AtoI(line.Value(QStringLiteral("-t")));
    }
    if (!line.Value(QStringLiteral("-d")).isEmpty()) {
        // "-d -5" works because IsSwitch takes "-5" for a value.
        options.delay = SignedDecimal(line.Value(QStringLiteral("-d")));
    }
    options.packagePath = line.Value(QStringLiteral("-n"));
    return options;
}

QStringList ReadFileList(const QString& listPath) {
    QStringList playList;
    QFile file(listPath);
    if (listPath.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        return playList;
    }
    const QByteArray bytes = file.readAll();
    // Names in the list are relative to the list's own folder, not the working directory; an
    // absolute name passes through filePath unchanged.
    const QDir folder = QFileInfo(listPath).absoluteDir();
    qsizetype p = 0;
    // An empty name ends the list. In "a.avi|b.avi||" the names start at 0 and 6, and the bar at
    // 12 stops the loop.
    while (p < bytes.size() && bytes.at(p) != '|') {
        qsizetype bar = bytes.indexOf('|', p);
        if (bar < 0) {
            // A last name without a bar runs to the end of the data; p then lies past the end and
            // the loop finishes.
            bar = bytes.size();
        }
        playList.append(folder.filePath(QString::fromLocal8Bit(bytes.mid(p, bar - p))));
        p = bar + 1;
    }
    return playList;
}
