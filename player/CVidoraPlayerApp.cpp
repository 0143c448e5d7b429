/*
 * Turns the command line into a running player. The constructor parses the options and reads the
 * play list; Start() builds the window from them, passes the settings to the view's core, shows
 * the window and selects track 0. FinishStart() runs later from a timer and fills in the playlist
 * pictures before it starts autoplay.
 */
#include "CVidoraPlayerApp.h"

#include "CDlgBarListView.h"
#include "CDlgExtractFile.h"
#include "PlayListFile.h"
#include "PlayerLog.h"

#include <QFileInfo>
#include <QTimer>

CVidoraPlayerApp::CVidoraPlayerApp(const QStringList& arguments,
                                   CChildView::WindowFactory makeWindow)
    : m_options(ParsePlayerOptions(arguments)), m_makeWindow(std::move(makeWindow)) {
    // Two or more names form the list themselves; with one or none, listFile decides.
    m_playList = m_options.files.size() > 1 ? ReadPlayList(m_options.files)
                                            : ReadPlayList(m_options.listFile);
}

bool CVidoraPlayerApp::Start() {
    m_frame = std::make_unique<CMainFrame>(m_playList, m_makeWindow);
    if (!m_frame->IsValid()) {
        // Frame() therefore returns null after a failed start.
        m_frame.reset();
        return false;
    }
    CChildView* view = m_frame->View();
    CPlaybackCore& core = view->Core();
    core.SetPlayList(m_playList);

    // Without switches these keep their defaults, which the options already hold.
    m_frame->ListBar()->SetIconMode(m_options.iconMode);
    core.SetExitAfterCount(m_options.exitAfterCount);
    core.SetRepeat(m_options.repeat);
    core.SetPlayCount(m_options.playCount);
    core.SetAllExtracted(m_options.allExtracted);
    core.SetPackagePath(m_options.packagePath);
    core.SetDelay(m_options.delay);

    CMainFrame* frame = m_frame.get();
    // Holds a reference to the core and a plain pointer to the frame, so it must not be called
    // once the window is gone. An index outside the list gives an empty path here.
    view->SetExtractor([&core, frame](int index) {
        const QString path = core.PlayList().value(index);
        return CDlgExtractFile::Extract(LoadFileEntryIndex(core.Count(), index),
                                        QFileInfo(path).absolutePath(), core.PackagePath(), frame);
    });

    // Full screen from the first picture, never a normal window that changes 200 ms later.
    if (m_options.fullScreen) {
        m_frame->ToggleFullScreen();
    } else {
        m_frame->show();
    }
    qCInfo(lcPlayer, "window shown");
    core.SetZoom(100);
    m_frame->ListBar()->SelectTrack(0);
    // The frame is the timer's context object: if it is destroyed within the 200 ms, the call is
    // dropped and FinishStart() never meets a null m_frame.
    QTimer::singleShot(200, m_frame.get(), [this] { FinishStart(); });
    return true;
}

void CVidoraPlayerApp::FinishStart() {
    // Recordings opened from the desktop have no thumbnails beside them: pictures from the videos.
    if (m_options.allExtracted || m_options.packagePath.isEmpty()) {
        m_frame->ListBar()->MakePicturesFromVideos();
    } else {
        m_frame->ListBar()->MakePicturesFromBitmaps();
    }
    if (m_options.autoPlay) {
        m_frame->View()->Core().Play();
    }
}
