#pragma once

// The main window: the video view, the media toolbar, the playlist bar at the bottom and, in
// full-screen mode, the toolbar strip over the top of the screen that hides itself.

#include "CChildView.h"
#include "CommandStates.h"

#include <QByteArray>
#include <QMainWindow>
#include <QTimer>

class CCornerToolBar;
class CDlgBarListView;
class CMediaToolBar;
class CToolBarContainer;
class QMenu;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(const QStringList& playList, CChildView::WindowFactory makeWindow = {},
                        CPlaybackCore::FrameSizeReader readFrameSize = {});
    ~CMainFrame() override;

    // False when the video view could not be created; such a frame is not to be shown.
    bool IsValid() const { return m_view->IsValid(); }
    CChildView* View() const { return m_view; }
    CMediaToolBar* MediaToolBar() const { return m_mediaBar; }
    CCornerToolBar* CornerToolBar() const { return m_cornerBar; }
    CToolBarContainer* ToolBarContainer() const { return m_container; }
    CDlgBarListView* ListBar() const { return m_listBar; }

    bool IsFullScreen() const { return m_fullScreen; }
    void ToggleFullScreen();
    void LeaveFullScreen();
    int AutoHidePeriod() const { return m_autoHidePeriod; }
    // One tick of the auto-hide timer, with the mouse at `mouse` (frame coordinates).
    void AutoHideStep(const QPoint& mouse);

    PlayerStatus Status() const;
    // Applies the enabling rules to the toolbar; done whenever the interface is idle.
    void UpdateCommandStates();
    // The right-click menu, adjusted to the current state; `menu` receives its items.
    void BuildPopupMenu(QMenu* menu);
    // The zoom items, the current zoom marked.
    void BuildZoomMenu(QMenu* menu);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void EnterFullScreen();
    void ShowZoomMenu();
    void ShowPopupMenu(const QPoint& globalPosition);
    void OnAutoHideTimer();
    void ShowBars(bool shown);
    bool HasListBar() const;

    CChildView* m_view = nullptr;
    CMediaToolBar* m_mediaBar = nullptr;
    CCornerToolBar* m_cornerBar = nullptr;
    CToolBarContainer* m_container = nullptr;
    CDlgBarListView* m_listBar = nullptr;
    QTimer m_idleTimer;
    QTimer m_autoHideTimer; // timer 102
    int m_autoHidePeriod = 2000;
    bool m_fullScreen = false;
    bool m_zoomMenuOpen = false;
    int m_layoutState = 0;
    QByteArray m_savedPlacement;
    bool m_wasMaximized = false;
};
