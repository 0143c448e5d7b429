/*
 * Writes and reads numbers, dates and times by one shared record of conventions, and switches the
 * keyboard layout under X11. The record is built on first use and refilled by InitialiserLocale,
 * which also installs Qt's French texts and the default number locale. The formatting functions
 * take their patterns, month names and separators from that record. A keyboard change goes from a
 * language code to layout names, then to the position of one of them among the configured layouts,
 * and ends in an outside tool or a direct libX11 call.
 */
#include "UCVLocale.h"

#include "UCVLectureDate.h"

#include <QGuiApplication>
#include <QLibrary>
#include <QLibraryInfo>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTranslator>

namespace {

// Fills in just the month names; the other fields keep the initial values given in the struct.
TFormatsProgramme FormatsParDefaut() {
    TFormatsProgramme f;
    f.moisCourts = {"JAN", "FEV", "MAR", "AVR", "MAI", "JUI",
                    "JUL", "AOU", "SEP", "OCT", "NOV", "DEC"};
    f.moisLongs = {u"Janvier"_qs,   u"Février"_qs, u"Mars"_qs,     u"Avril"_qs,
                   u"Mai"_qs,       u"Juin"_qs,    u"Juillet"_qs,  u"Août"_qs,
                   u"Septembre"_qs, u"Octobre"_qs, u"Novembre"_qs, u"Décembre"_qs};
    return f;
}

// A local static is built at the first call, so the formats can be read before InitialiserLocale
// has run. The reference is writable for that function's sake; other files get the const one from
// FormatsProgramme.
TFormatsProgramme& Formats() {
    static TFormatsProgramme formats = FormatsParDefaut();
    return formats;
}

// "." decimals, no group separator written and none accepted when reading: "5,5" must not
// silently read as 55.
QLocale LocaleProgramme() {
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

constexpr int kDelaiOutilMs = 2000;

// Runs a small tool with a time limit; true when it ran and succeeded, its output in `sortie`.
bool Executer(const QString& programme, const QStringList& arguments, QString* sortie = nullptr) {
    const QString chemin = QStandardPaths::findExecutable(programme);
    if (chemin.isEmpty()) {
        return false;
    }
    QProcess process;
    process.start(chemin, arguments);
    // The caller is blocked meanwhile. A false result also covers a program that could not start.
    // After a kill, the second wait lets the process end before its QProcess is destroyed, so a
    // stuck tool can cost about twice the limit.
    if (!process.waitForFinished(kDelaiOutilMs)) {
        process.kill();
        process.waitForFinished(kDelaiOutilMs);
        return false;
    }
    if (sortie != nullptr) {
        *sortie = QString::fromLocal8Bit(process.readAllStandardOutput());
    }
    // The exit code has a meaning only after a normal exit, hence both tests.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Locks the X keyboard group through libX11, loaded only when needed so that the program
// does not depend on it.
void VerrouillerGroupeX11(int groupe) {
    // Version 6 names the runtime library, libX11.so.6, so the unversioned link of the development
    // package is not needed.
    QLibrary x11(QStringLiteral("X11"), 6);
    using OpenDisplay = void* (*)(const char*);
    using LockGroup = int (*)(void*, unsigned int, unsigned int);
    using Display = int (*)(void*);
    const auto open = reinterpret_cast<OpenDisplay>(x11.resolve("XOpenDisplay"));
    const auto lock = reinterpret_cast<LockGroup>(x11.resolve("XkbLockGroup"));
    const auto flush = reinterpret_cast<Display>(x11.resolve("XFlush"));
    const auto close = reinterpret_cast<Display>(x11.resolve("XCloseDisplay"));
    // All four functions are required before a display is opened, so a connection that is opened
    // can also be closed.
    if (open == nullptr || lock == nullptr || flush == nullptr || close == nullptr) {
        return;
    }
    // A null name means the display given by the DISPLAY variable. This is a connection of its
    // own, separate from the one Qt holds.
    void* display = open(nullptr);
    if (display == nullptr) {
        return;
    }
    constexpr unsigned int kXkbUseCoreKbd = 0x0100;
    lock(display, kXkbUseCoreKbd, static_cast<unsigned int>(groupe));
    // Xlib buffers requests; this sends the lock to the server.
    flush(display);
    close(display);
}

} // namespace

const TFormatsProgramme& FormatsProgramme() {
    return Formats();
}

void ForcerPointDecimal() {
    QLocale::setDefault(LocaleProgramme());
}

bool ChargerTraductionsQt() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        return false;
    }
    // The translator is a direct child of the application under this name, which is how a later
    // call finds it and does not install it twice. A failed load leaves no child behind, so a
    // later call tries again.
    const QString nom = QStringLiteral("TraductionsQt");
    if (app->findChild<QTranslator*>(nom, Qt::FindDirectChildrenOnly)) {
        return true;
    }
    // "qt_fr" gathers Qt's own catalogues (base, multimedia): file dialogs, message-box
    // buttons, context menus of text boxes.
    auto* traduction = new QTranslator(app);
    if (!traduction->load(QStringLiteral("qt_fr"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traduction;
        return false;
    }
    traduction->setObjectName(nom);
    QCoreApplication::installTranslator(traduction);
    return true;
}

// The formats are assigned in place, so references already obtained from FormatsProgramme stay
// valid and see the fresh values. The results of the translation and keyboard steps are not
// checked: the program starts without them if need be.
void InitialiserLocale() {
    ChargerTraductionsQt();
    ForcerPointDecimal();
    ChangerClavier(QStringLiteral("FR"));
    Formats() = FormatsParDefaut();
}

QStringList DispositionsClavier(const QString& langue) {
    const QString code = langue.trimmed().toUpper();
    if (code == QLatin1String("FR") || code == QLatin1String("0000040C")) {
        return {QStringLiteral("fr")};
    }
    if (code == QLatin1String("AR") || code == QLatin1String("00000401")) {
        return {QStringLiteral("ara")};
    }
    if (code == QLatin1String("EN") || code == QLatin1String("00000409")) {
        return {QStringLiteral("us"), QStringLiteral("gb")};
    }
    if (code.isEmpty()) {
        return {};
    }
    // Any other code is taken as an XKB layout name itself: " BE " gives "be".
    return {code.toLower()};
}

int GroupeDisposition(const QString& sortieQuery, const QStringList& dispositions) {
    // The multiline option lets ^ and $ match at each line, since "layout:" is one line among
    // several in the output.
    static const QRegularExpression ligne(QStringLiteral("^layout:\\s*(\\S+)\\s*$"),
                                          QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = ligne.match(sortieQuery);
    if (!m.hasMatch()) {
        return -1;
    }
    const QStringList configurees = m.captured(1).split(QLatin1Char(','));
    // X keeps at most four groups; layouts listed beyond them cannot be selected.
    constexpr int kGroupesX = 4;
    // The order of `dispositions` wins over the configured order: with {"us", "gb"} and "layout:
    // gb,us" the result is 1, the place of "us".
    for (const QString& voulue : dispositions) {
        const int index = static_cast<int>(configurees.indexOf(voulue));
        if (index >= 0 && index < kGroupesX) {
            return index;
        }
    }
    return -1;
}

void ChangerClavier(const QString& langue) {
    const QStringList dispositions = DispositionsClavier(langue);
    if (dispositions.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return;
    }
    QString query;
    if (!Executer(QStringLiteral("setxkbmap"), {QStringLiteral("-query")}, &query)) {
        return;
    }
    const int groupe = GroupeDisposition(query, dispositions);
    if (groupe < 0) {
        return;
    }
    // xkb-switch wants a layout name where libX11 wants a number, so the same line is split again
    // to get the name. With "layout: us,fr" and "FR", `groupe` is 1 and the name passed is "fr".
    const QStringList configurees = query.section(QStringLiteral("layout:"), 1)
                                        .section(QLatin1Char('\n'), 0, 0)
                                        .trimmed()
                                        .split(QLatin1Char(','));
    // xkb-switch knows the desktop's own group handling; without it, lock the group directly.
    if (Executer(QStringLiteral("xkb-switch"), {QStringLiteral("-s"), configurees.value(groupe)})) {
        return;
    }
    VerrouillerGroupeX11(groupe);
}

QString NomMoisCourt(int mois) {
    return mois >= 1 && mois <= 12 ? FormatsProgramme().moisCourts[mois - 1] : QString();
}

QString NomMoisLong(int mois) {
    return mois >= 1 && mois <= 12 ? FormatsProgramme().moisLongs[mois - 1] : QString();
}

const std::array<QString, 12>& NomsMoisArabes() {
    static const std::array<QString, 12> noms = {
        u"جـانفي"_qs,  u"فبـراير"_qs, u"مـارس"_qs,  u"أفريـل"_qs,  u"مـاي"_qs,   u"جـوان"_qs,
        u"جويليـة"_qs, u"أوت"_qs,     u"سبتمبر"_qs, u"أكتـوبر"_qs, u"نوفمبر"_qs, u"ديسمبر"_qs};
    return noms;
}

// Scans the pattern once from left to right; each pass consumes a quoted part, one plain character
// or a whole run of the same token letter. On a French desktop "dddd d MMMM yyyy" gives "mardi 5
// Mars 2024".
QString FormaterDate(const QString& format, const QDate& jour) {
    if (!jour.isValid()) {
        return {};
    }
    // The system locale is unaffected by QLocale::setDefault, so day names follow the desktop even
    // after ForcerPointDecimal.
    const QLocale systeme = QLocale::system();
    QString result;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            ++i;
            if (i < format.size() && format.at(i) == QLatin1Char('\'')) {
                result += QLatin1Char('\'');
                ++i;
                continue;
            }
            // Copies up to the closing quote, letters d, M and y included: "d 'de' MMMM" gives "5
            // de Mars". A quote left open runs to the end of the pattern.
            while (i < format.size()) {
                if (format.at(i) == QLatin1Char('\'')) {
                    if (i + 1 < format.size() && format.at(i + 1) == QLatin1Char('\'')) {
                        result += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                result += format.at(i++);
            }
            continue;
        }
        if (c != QLatin1Char('d') && c != QLatin1Char('M') && c != QLatin1Char('y')) {
            result += c;
            ++i;
            continue;
        }
        // The length of the run picks the form. Runs longer than four act like four for days and
        // months; "y" acts like "yy", and "yyy" like "yyyy".
        qsizetype n = 1;
        while (i + n < format.size() && format.at(i + n) == c) {
            ++n;
        }
        i += n;
        if (c == QLatin1Char('d')) {
            if (n == 1) {
                result += QString::number(jour.day());
            } else if (n == 2) {
                result += QStringLiteral("%1").arg(jour.day(), 2, 10, QLatin1Char('0'));
            } else {
                result += systeme.dayName(jour.dayOfWeek(),
                                          n == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            }
        } else if (c == QLatin1Char('M')) {
            if (n == 1) {
                result += QString::number(jour.month());
            } else if (n == 2) {
                result += QStringLiteral("%1").arg(jour.month(), 2, 10, QLatin1Char('0'));
            } else {
                result += n == 3 ? NomMoisCourt(jour.month()) : NomMoisLong(jour.month());
            }
        } else {
            result += n >= 3 ? QStringLiteral("%1").arg(jour.year(), 4, 10, QLatin1Char('0'))
                             : QStringLiteral("%1").arg(jour.year() % 100, 2, 10, QLatin1Char('0'));
        }
    }
    return result;
}

QString DateCourte(const QDate& jour) {
    return FormaterDate(FormatsProgramme().formatDateCourte, jour);
}

QString DateLongue(const QDate& jour) {
    return FormaterDate(FormatsProgramme().formatDateLongue, jour);
}

QDate TexteEnDate(const QString& texte) {
    return LireDateSaisie(texte);
}

QString HeureCourte(const QTime& heure) {
    return heure.isValid() ? heure.toString(FormatsProgramme().formatHeureCourte) : QString();
}

QString HeureLongue(const QTime& heure) {
    return heure.isValid() ? heure.toString(FormatsProgramme().formatHeureLongue) : QString();
}

// QString::number writes "." whatever the locale is. The sign is taken off first so that grouping
// counts digits only, and put back at the end; a negative `decimales` counts as 0.
QString FormaterNombre(double valeur, int decimales, bool milliers) {
    QString texte = QString::number(valeur, 'f', qMax(0, decimales));
    bool negatif = texte.startsWith(QLatin1Char('-'));
    if (negatif) {
        texte.remove(0, 1);
    }
    // A value that rounds to zero is written without a sign.
    if (texte.count(QLatin1Char('0')) + texte.count(QLatin1Char('.')) == texte.size()) {
        // -0.004 with two decimals is first "-0.00", then "0.00".
        negatif = false;
    }
    if (milliers) {
        qsizetype fin = texte.indexOf(QLatin1Char('.'));
        if (fin < 0) {
            fin = texte.size();
        }
        // Going from right to left keeps the positions still to come valid. In "1234567.89" the
        // point is at 7, so separators go in at 4, then at 1. Stopping above 0 keeps "123" from
        // starting with one.
        for (qsizetype pos = fin - 3; pos > 0; pos -= 3) {
            texte.insert(pos, FormatsProgramme().separateurMilliers);
        }
    }
    return negatif ? QLatin1Char('-') + texte : texte;
}

// Removes the plain, no-break and narrow no-break spaces, so grouped text from FormaterNombre
// reads back. Empty or unreadable text gives 0 with `ok` false; a caller that must tell this from
// a typed zero has to pass `ok`.
double TexteEnNombre(const QString& texte, bool* ok) {
    QString chiffres = texte.trimmed();
    chiffres.remove(QLatin1Char(' '));
    chiffres.remove(QChar(0x00A0));
    chiffres.remove(QChar(0x202F));
    // Uses the program's locale directly, so reading does not depend on ForcerPointDecimal having
    // been called.
    return LocaleProgramme().toDouble(chiffres, ok);
}

// The blank before the symbol is an ordinary space, unlike the default no-break one between
// groups, so a line may wrap there.
QString FormaterMonnaie(double valeur) {
    const TFormatsProgramme& f = FormatsProgramme();
    return FormaterNombre(valeur, f.decimalesMonnaie, true) + QLatin1Char(' ') + f.symboleMonnaie;
}
