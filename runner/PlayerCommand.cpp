/*
 * Turns a package's settings into the player's argument list and offers the small system helpers
 * around it: temporary folder, file name change, thread priority. The functions share no state and
 * report failure, if at all, through an empty string.
 */
#include "PlayerCommand.h"

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include <sys/resource.h>
#include <unistd.h>

QStringList PlayerArguments(const QString& listPath, const PackageSettings& settings,
                            const QString& packagePath) {
    QStringList args{listPath};
    const std::pair<std::uint32_t, const char*> playerSwitches[] = {
        {PF_AUTOPLAY, "-p"}, {PF_EXIT_AFTER_COUNT, "-x"}, {PF_REPEAT, "-r"}, {PF_FULLSCREEN, "-f"}};
    for (const auto& [flag, name] : playerSwitches) {
        if (settings.playerFlags & flag) {
            args << QString::fromLatin1(name);
        }
    }
    if (settings.packageFlags & PK_ICON_LIST) {
        args << QStringLiteral("-s");
    }
    if (settings.packageFlags & PK_ALL_EXTRACTED) {
        args << QStringLiteral("-g");
    } else {
        // Only here does the player get the package path; with everything extracted, -g stands
        // alone.
        args << QStringLiteral("-n") << packagePath;
    }
    args << QStringLiteral("-t") << QString::number(settings.playCount);
    args << QStringLiteral("-d") << QString::number(settings.delay);
    return args;
}

QString SystemTempPath() {
    const QString fromEnv = qEnvironmentVariable("TMPDIR");
    return fromEnv.isEmpty() ? QStringLiteral("/tmp") : fromEnv;
}

QString CreateTempFolder(const QString& base) {
    if (base.isEmpty()) {
        return QString();
    }
    const QByteArray pattern =
        QFile::encodeName(QDir(base).filePath(QStringLiteral("_TempXXXXXX")));
    for (int attempt = 0; attempt < 10; ++attempt) {
        // mkdtemp writes over the X's in its buffer, so each attempt starts from a fresh copy of
        // the pattern.
        QByteArray name = pattern;
        if (::mkdtemp(name.data()) != nullptr) {
            return QFile::decodeName(name);
        }
    }
    return QString();
}

std::string ReplaceExtension(const std::string& name, const std::string& extension) {
    // Cuts at the last dot: "a.b.bmp" with ".avi" gives "a.b.avi". A name without a dot just gains
    // the extension.
    const std::size_t dot = name.rfind('.');
    return (dot == std::string::npos ? name : name.substr(0, dot)) + extension;
}

void LowerThisThreadsPriority(int steps) {
    // On Linux the nice value is per thread and a thread id names that thread alone.
    const auto thread = static_cast<id_t>(gettid());
    // -1 is also a valid nice value, so errno, cleared first, is what tells a failure.
    errno = 0;
    const int priority = getpriority(PRIO_PROCESS, thread);
    if (errno == 0) {
        // 19 is the lowest priority: 15 lowered by 10 steps gives 19, not 25.
        setpriority(PRIO_PROCESS, thread, std::min(priority + steps, 19));
    }
}
