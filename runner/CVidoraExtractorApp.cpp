/*
 * Runs the dialog on the chosen package, passes termination signals on to it and turns its outcome
 * into the exit status.
 */
#include "CVidoraExtractorApp.h"

#include "CTerminationWatcher.h"
#include "CVidoraExtractorDlg.h"

#include <QFile>
#include <QFileInfo>

int CVidoraExtractorApp::Run(const QStringList& arguments) {
    // Absolute, because the player receives it (-n) and starts in another folder.
    const std::string package =
        arguments.isEmpty()
            ? CSelfExtractor().OwnPath()
            : QFile::encodeName(QFileInfo(arguments.first()).absoluteFilePath()).toStdString();
    CVidoraExtractorDlg dialog(package, m_ui);
    // Declared after the dialog and therefore destroyed first, so the signals have their default
    // effect again before the dialog goes away.
    CTerminationWatcher watcher;
    QObject::connect(&watcher, &CTerminationWatcher::requested, &dialog,
                     &CVidoraExtractorDlg::RequestStop);
    switch (dialog.Run()) {
    case CVidoraExtractorDlg::Outcome::PlayerEnded:
    case CVidoraExtractorDlg::Outcome::PasswordCancelled:
    case CVidoraExtractorDlg::Outcome::Cancelled:
        return 0;
    default:
        return 1;
    }
}
