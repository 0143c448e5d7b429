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
    bool IsValid() const { return m_View->IsValid(); }
    CChildView* View() const { return m_View; }
    CMediaToolBar* MediaToolBar() const { return m_MediaBar; }
    CCornerToolBar* CornerToolBar() const { return m_CornerBar; }
    CToolBarContainer* ToolBarContainer() const { return m_Container; }
    CDlgBarListView* ListBar() const { return m_ListBar; }

    bool IsFullScreen() const { return m_FullScreen; }
    void ToggleFullScreen();
    void LeaveFullScreen();
    int AutoHidePeriod() const { return m_AutoHidePeriod; }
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

    CChildView* m_View = nullptr;
    CMediaToolBar* m_MediaBar = nullptr;
    CCornerToolBar* m_CornerBar = nullptr;
    CToolBarContainer* m_Container = nullptr;
    CDlgBarListView* m_ListBar = nullptr;
    QTimer m_IdleTimer;
    QTimer m_AutoHideTimer; // timer 102
    int m_AutoHidePeriod = 2000;
    bool m_FullScreen = false;
    bool m_ZoomMenuOpen = false;
    int m_LayoutState = 0;
    QByteArray m_SavedPlacement;
    bool m_WasMaximized = false;
};
