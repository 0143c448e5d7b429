#pragma once

#include <QString>

// The runner's own texts.
namespace RunnerTexts {
inline const QString kProgramName = QStringLiteral("vidorashow");
inline const QString kNoTempFolder = QStringLiteral("Unable to create temporary files.");
inline const QString kWrongPassword =
    QStringLiteral("The password is incorrect.  Please retype your password.");
inline const QString kPasswordTitle = QStringLiteral("Vidora Executable");
inline const QString kLoadingPlayer = QStringLiteral("Loading Player...");
inline const QString kLoadingThumbnails = QStringLiteral("Loading Thumbnails...");
inline const QString kLoadingVideo = QStringLiteral("Loading Video...");
inline const QString kLoadingVideoOf = QStringLiteral("Loading Video... (%1 of %2)");
inline const QString kPercentComplete = QStringLiteral("%1% Complete");
// Why a package cannot be played; %1 is the package's path.
inline const QString kPackageUnreadable = QStringLiteral("The package %1 cannot be read.");
inline const QString kNotAPackage = QStringLiteral("%1 is not a Vidora Pro package.");
inline const QString kPackageEmpty = QStringLiteral("The package %1 holds nothing to play.");
inline const QString kPlayerNotExtracted =
    QStringLiteral("The player could not be extracted from the package %1: the package is "
                   "damaged or the temporary folder is full.");
// %1 is the reason the system gives.
inline const QString kPlayerNotStarted = QStringLiteral("The player could not be started: %1");
// %1 is one name a line.
inline const QString kRecordingsLeftOut =
    QStringLiteral("These recordings could not be extracted from the package and are left "
                   "out:\n\n%1\n\nThe other recordings will be played.");
} // namespace RunnerTexts
