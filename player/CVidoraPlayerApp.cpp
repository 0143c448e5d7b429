#include "CVidoraPlayerApp.h"

#include "CDlgBarListView.h"
#include "CDlgExtractFile.h"
#include "PlayListFile.h"

#include <QFileInfo>
#include <QTimer>

CVidoraPlayerApp::CVidoraPlayerApp(const QStringList& arguments,
                                   CChildView::WindowFactory makeWindow)
    : m_options(ParsePlayerOptions(arguments)), m_makeWindow(std::move(makeWindow)) {
    m_playList = ReadPlayList(m_options.listFile);
}

bool CVidoraPlayerApp::Start() {
    m_frame = std::make_unique<CMainFrame>(m_playList, m_makeWindow);
    if (!m_frame->IsValid()) {
        m_frame.reset();
        return false;
    }
    CChildView* view = m_frame->View();
    CPlaybackCore& core = view->Core();
    core.m_PlayList = m_playList;

    // Without switches these keep their defaults, which the options already hold.
    m_frame->ListBar()->SetIconMode(m_options.iconMode);
    core.m_ExitAfterCount = m_options.exitAfterCount;
    core.m_Repeat = m_options.repeat;
    core.m_PlayCount = m_options.playCount;
    core.m_AllExtracted = m_options.allExtracted;
    core.m_PackagePath = m_options.packagePath;
    core.m_Delay = m_options.delay;

    CMainFrame* frame = m_frame.get();
    view->SetExtractor([&core, frame](int index) {
        const QString path = core.m_PlayList.value(index);
        return CDlgExtractFile::Extract(LoadFileEntryIndex(core.Count(), index),
                                        QFileInfo(path).absolutePath(), core.m_PackagePath, frame);
    });

    m_frame->show();
    core.m_Zoom = 100;
    m_frame->ListBar()->SelectTrack(0);
    QTimer::singleShot(200, m_frame.get(), [this] { FinishStart(); });
    return true;
}

void CVidoraPlayerApp::FinishStart() {
    if (m_options.allExtracted) {
        m_frame->ListBar()->MakePicturesFromVideos();
    } else {
        m_frame->ListBar()->MakePicturesFromBitmaps();
    }
    if (m_options.fullScreen) {
        m_frame->ToggleFullScreen();
    }
    if (m_options.autoPlay) {
        m_frame->View()->Core().Play();
    }
}
