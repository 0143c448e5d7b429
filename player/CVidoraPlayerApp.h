#pragma once

// Start-up of the player: command line, list file, main window, first video, pictures, start
// mode and autoplay, in that order.

#include "CCommandLine.h"
#include "CMainFrame.h"

#include <QStringList>

#include <memory>

class CVidoraPlayerApp {
public:
    // `arguments` without the program name. The video window factory is for tests.
    explicit CVidoraPlayerApp(const QStringList& arguments,
                              CChildView::WindowFactory makeWindow = {});

    // Creates and shows the main window (in full screen at once with -f) and starts the first
    // video; the rest of the start-up (pictures, autoplay) follows 200 ms later from the event
    // loop.
    // False when the main window could not be created.
    bool Start();

    const PlayerOptions& Options() const { return m_options; }
    const QStringList& PlayList() const { return m_playList; }
    CMainFrame* Frame() const { return m_frame.get(); }

private:
    void FinishStart();

    PlayerOptions m_options;
    QStringList m_playList;
    CChildView::WindowFactory m_makeWindow;
    std::unique_ptr<CMainFrame> m_frame;
};
