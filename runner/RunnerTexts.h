/*
 * Keeps the runner's messages and titles together as shared string constants. They are inline, so
 * each including source file refers to the same objects. Texts with %1 or %2 are patterns: the
 * caller fills them with QString::arg before showing them, and a marker left unfilled would appear
 * as it stands.
 */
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
// Takes two values in order: arg(2) then arg(5) gives "Loading Video... (2 of 5)".
inline const QString kLoadingVideoOf = QStringLiteral("Loading Video... (%1 of %2)");
// Only %1 is a marker; the second % is followed by a blank, so it stays: 40 gives "40% Complete".
inline const QString kPercentComplete = QStringLiteral("%1% Complete");
// Why a package cannot be played; %1 is the package's path.
inline const QString kPackageUnreadable = QStringLiteral("The package %1 cannot be read.");
inline const QString kNotAPackage = QStringLiteral("%1 is not a Vidora Pro package.");
inline const QString kPackageEmpty = QStringLiteral("The package %1 holds nothing to play.");
// The adjacent literals are joined by the compiler, so the blank ending each piece must stay.
inline const QString kPackageIncomplete =
    QStringLiteral("The package %1 is incomplete or damaged: it ends before its last part (was its "
                   "download interrupted?). Fetch the package again.");
inline const QString kPackageDamaged =
    QStringLiteral("The package %1 is damaged: the list of what it holds cannot be read.");
inline const QString kPlayerDamaged =
    QStringLiteral("The player in the package %1 is damaged: the package cannot be played.");
// %1 is the temporary folder.
inline const QString kPlayerNotWritten =
    QStringLiteral("The player could not be written to the temporary folder %1: the disk may be "
                   "full.");
// %1 is the reason the system gives.
inline const QString kPlayerNotStarted = QStringLiteral("The player could not be started: %1");
} // namespace RunnerTexts
