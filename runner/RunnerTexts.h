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
} // namespace RunnerTexts
