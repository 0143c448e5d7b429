#include "CVidoraExtractorApp.h"

#include "CTerminationWatcher.h"
#include "CVidoraExtractorDlg.h"

int CVidoraExtractorApp::Run() {
    CVidoraExtractorDlg dialog(CSelfExtractor().OwnPath(), m_ui);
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
