/*
 * Assembles the player window and ties toolbar buttons, menus, playlist and video view to the
 * playback core that the view provides. A 100 ms timer keeps the button states current, and a
 * second, single-shot timer shows or hides the bars in full-screen mode. Entering full screen
 * moves the media toolbar out of the main window's layout into the strip container, and leaving
 * moves it back. m_fullScreen gates the auto-hide steps, the placing of the strip on a resize and
 * the way back to the normal window.
 */
#include "CMainFrame.h"

#include "AutoHide.h"
#include "CCornerToolBar.h"
#include "CDlgBarListView.h"
#include "CMediaToolBar.h"
#include "CToolBarContainer.h"
#include "PlayerAccessibility.h"
#include "PlayerIcons.h"
#include "PlayerTexts.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The position in this table is also the offset added to PlayerIds::MenuZoomFirst, so reordering
// changes the item ids. The loop in BuildZoomMenu counts to 6 and must follow the length.
constexpr int kZooms[] = {25, 50, 75, 100, 125, 150};
}

CMainFrame::CMainFrame(const QStringList& playList, CChildView::WindowFactory makeWindow,
                       CPlaybackCore::FrameSizeReader readFrameSize) {
    setObjectName(QStringLiteral("CMainFrame"));
    setWindowTitle(kPlayerTitle);
    QIcon icon;
    icon.addPixmap(DrawPlayerIcon(PlayerIcon::Program, 32));
    icon.addPixmap(DrawPlayerIcon(PlayerIcon::Program, 16));
    setWindowIcon(icon);
    setContextMenuPolicy(Qt::NoContextMenu);

    InstallPlayerAccessibility();
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("CentralWidget"));
    central->setAccessibleName(QStringLiteral("Player"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_view = new CChildView(central, std::move(makeWindow), std::move(readFrameSize));
    // On this early return the bar pointers stay null and neither timer is started. Such a frame
    // can be asked for IsValid and destroyed, but methods that touch the toolbar must not be
    // called.
    if (!m_view->IsValid()) {
        return;
    }
    m_listBar = new CDlgBarListView(central);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_listBar, 0);
    setCentralWidget(central);

    m_mediaBar = new CMediaToolBar(this);
    addToolBar(Qt::TopToolBarArea, m_mediaBar);
    m_container = new CToolBarContainer(this);
    m_cornerBar = new CCornerToolBar(m_container);
    m_container->TakeCornerToolBar(m_cornerBar);
    m_cornerBar->hide();

    m_listBar->Fill(playList);
    // A single video needs no list to choose from; HasListBar applies the same limit of two
    // entries later on.
    m_listBar->setVisible(playList.size() >= 2);
    m_view->Attach(m_mediaBar, m_listBar);

    CPlaybackCore& core = m_view->Core();
    // Wraps a handler so that the buttons are re-evaluated right after the command instead of at
    // the next tick of the idle timer.
    auto command = [this](QAction* action, auto handler) {
        connect(action, &QAction::triggered, this, [this, handler] {
            handler();
            UpdateCommandStates();
        });
    };
    // The handlers hold the core by reference, so it has to live as long as these connections can
    // fire.
    command(m_mediaBar->m_play, [&core] { core.Play(); });
    command(m_mediaBar->m_pause, [&core] { core.Pause(); });
    command(m_mediaBar->m_stop, [&core] { core.Stop(); });
    command(m_mediaBar->m_rewind, [&core] { core.Rewind(); });
    command(m_mediaBar->m_forward, [&core] { core.Forward(); });
    command(m_mediaBar->m_previous, [&core] { core.PreviousTrack(); });
    command(m_mediaBar->m_next, [&core] { core.NextTrack(); });
    command(m_mediaBar->m_mute, [&core] { core.ToggleMute(); });
    command(m_mediaBar->m_fullScreen, [this] { ToggleFullScreen(); });
    command(m_cornerBar->m_restore, [this] { LeaveFullScreen(); });
    command(m_cornerBar->m_close, [this] { close(); });
    // AutoHideStep does nothing while the frame is minimized, so the strip has to be hidden here.
    // Once the frame is back, the next step with the mouse in the bar zone shows it again.
    command(m_cornerBar->m_minimize, [this] {
        showMinimized();
        m_container->hide();
    });
    connect(m_mediaBar, &CMediaToolBar::zoomMenuRequested, this, &CMainFrame::ShowZoomMenu);
    connect(m_mediaBar, &CMediaToolBar::seekRequested, this,
            [&core](int percent) { core.SeekToPercent(percent); });
    connect(m_mediaBar, &CMediaToolBar::volumeRequested, this,
            [&core](int volume) { core.SetVolume(volume); });

    connect(m_listBar, &CDlgBarListView::itemSelected, this,
            [&core](int index) { core.OnTrackSelected(index); });
    connect(m_listBar, &CDlgBarListView::itemDoubleClicked, this,
            [&core](int index) { core.OnTrackDoubleClicked(index); });

    connect(m_view, &CChildView::closeRequested, this, &QWidget::close);
    connect(m_view, &CChildView::escapePressed, this, &CMainFrame::LeaveFullScreen);
    connect(m_view, &CChildView::contextMenuRequested, this, &CMainFrame::ShowPopupMenu);
    connect(m_view, &CChildView::containerMouseMoved, this, [this](const QPoint& position) {
        // The bars stay while the mouse moves near them.
        if (m_fullScreen && m_mediaBar->isVisible() &&
            position.y() < m_mediaBar->sizeHint().height()) {
            // Starting the running timer again puts the next zone check off by a full shown
            // period.
            m_autoHidePeriod = kAutoHideShownMs;
            m_autoHideTimer.start(m_autoHidePeriod);
        }
    });

    connect(&m_idleTimer, &QTimer::timeout, this, &CMainFrame::UpdateCommandStates);
    // Polling is needed because position and play state also change without a command, for example
    // when a video reaches its end.
    m_idleTimer.start(100);
    // Single-shot, because the period differs between shown and hidden bars; OnAutoHideTimer
    // starts it again with the current one.
    m_autoHideTimer.setSingleShot(true);
    connect(&m_autoHideTimer, &QTimer::timeout, this, &CMainFrame::OnAutoHideTimer);

    m_view->setFocus();
    resize(800, 600);
    UpdateCommandStates();
}

CMainFrame::~CMainFrame() {
    m_autoHideTimer.stop();
    m_idleTimer.stop();
}

bool CMainFrame::HasListBar() const {
    return m_view->Core().Count() > 1;
}

PlayerStatus CMainFrame::Status() const {
    CPlaybackCore& core = m_view->Core();
    PlayerStatus status;
    status.playState = core.PlayState();
    status.position = core.Window().GetPosition();
    status.length = core.Window().GetLength();
    status.currentIndex = core.CurrentIndex();
    status.count = core.Count();
    status.zoom = core.Zoom();
    status.fullScreen = m_fullScreen;
    return status;
}

void CMainFrame::UpdateCommandStates() {
    // The rules work on a snapshot from Status(), so the buttons are all judged by the same
    // moment. Mute, zoom and full screen are not touched here.
    const CommandStates states = ComputeCommandStates(Status());
    m_mediaBar->m_play->setEnabled(states.play);
    m_mediaBar->m_pause->setEnabled(states.pause);
    m_mediaBar->m_stop->setEnabled(states.stop);
    m_mediaBar->m_rewind->setEnabled(states.rewind);
    m_mediaBar->m_forward->setEnabled(states.forward);
    m_mediaBar->m_previous->setEnabled(states.previous);
    m_mediaBar->m_next->setEnabled(states.next);
}

void CMainFrame::BuildZoomMenu(QMenu* menu) {
    // The group is a child of the menu and is destroyed with it, which matters because the menus
    // are built afresh at every opening.
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    CPlaybackCore& core = m_view->Core();
    for (int i = 0; i < 6; ++i) {
        const int zoom = kZooms[i];
        QAction* item = menu->addAction(QStringLiteral("%1%").arg(zoom));
        item->setObjectName(QStringLiteral("Zoom%1").arg(zoom));
        // For example 100% stands at index 3 and gets the id MenuZoomFirst + 3.
        item->setData(PlayerIds::MenuZoomFirst + i);
        item->setCheckable(true);
        // If the current zoom is none of the listed values, no item is marked.
        item->setChecked(core.Zoom() == zoom);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [&core, zoom] { core.SetZoom(zoom); });
    }
}

void CMainFrame::BuildPopupMenu(QMenu* menu) {
    const PopupMenuState state = ComputePopupMenuState(Status());
    CPlaybackCore& core = m_view->Core();
    auto add = [menu](const QString& text, const char* name, int id) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setData(id);
        return action;
    };
    QAction* play = add(state.playText, "PopupPlay", PlayerIds::MenuPlayPause);
    connect(play, &QAction::triggered, this, [&core] {
        // The state is read again at the click: the video may have ended while the menu was open,
        // although the item's text dates from when the menu was built.
        if (core.PlayState() == StatePlaying) {
            core.Pause();
        } else {
            core.Play();
        }
    });
    QAction* stop = add(QStringLiteral("Stop"), "PopupStop", PlayerIds::MenuStop);
    stop->setEnabled(state.stopEnabled);
    connect(stop, &QAction::triggered, this, [&core] { core.Stop(); });
    QAction* rewind = add(QStringLiteral("Rewind"), "PopupRewind", PlayerIds::MenuRewind);
    rewind->setEnabled(state.rewindEnabled);
    connect(rewind, &QAction::triggered, this, [&core] { core.Rewind(); });
    QAction* forward = add(QStringLiteral("Forward"), "PopupForward", PlayerIds::MenuForward);
    forward->setEnabled(state.forwardEnabled);
    connect(forward, &QAction::triggered, this, [&core] { core.Forward(); });
    menu->addSeparator();
    QMenu* zoom = menu->addMenu(QStringLiteral("Zoom"));
    zoom->setObjectName(QStringLiteral("PopupZoom"));
    BuildZoomMenu(zoom);
    menu->addSeparator();
    QAction* full =
        add(QStringLiteral("Full Screen  "), "PopupFullScreen", PlayerIds::MenuFullScreen);
    full->setCheckable(true);
    // setChecked does not emit triggered, so marking the item cannot switch the mode.
    full->setChecked(state.fullScreenChecked);
    connect(full, &QAction::triggered, this, [this] { ToggleFullScreen(); });
    menu->addSeparator();
    QAction* exit = add(QStringLiteral("Exit"), "PopupExit", PlayerIds::MenuExit);
    connect(exit, &QAction::triggered, this, &QWidget::close);
}

void CMainFrame::ShowPopupMenu(const QPoint& globalPosition) {
    // The menu can live on the stack because exec returns only after it has closed; its items and
    // their connections go with it.
    QMenu menu(m_view);
    menu.setObjectName(QStringLiteral("PopUp"));
    BuildPopupMenu(&menu);
    menu.exec(globalPosition);
    // The menu items call the core directly, without the wrapper used for the toolbar, so the
    // buttons are refreshed here.
    UpdateCommandStates();
}

void CMainFrame::ShowZoomMenu() {
    QToolButton* button = m_mediaBar->m_zoomButton;
    QMenu menu(this);
    BuildZoomMenu(&menu);
    button->setDown(true);
    // While this is set AutoHideStep leaves the bars alone; otherwise the strip could vanish from
    // under the open menu when the mouse moves down its items.
    m_zoomMenuOpen = true;
    // Opens the menu one pixel below the lower left corner of the button.
    menu.exec(button->mapToGlobal(button->rect().bottomLeft() + QPoint(0, 1)));
    m_zoomMenuOpen = false;
    button->setDown(false);
}

void CMainFrame::ToggleFullScreen() {
    if (m_fullScreen) {
        LeaveFullScreen();
    } else {
        EnterFullScreen();
    }
}

void CMainFrame::EnterFullScreen() {
    // Geometry and maximized state have to be taken before anything below changes the window,
    // since LeaveFullScreen restores from them.
    m_savedPlacement = saveGeometry();
    m_wasMaximized = isMaximized();
    m_fullScreen = true;
    activateWindow();
    m_view->setFocus();
    // The main window's layout must give up the toolbar before the container takes it over.
    removeToolBar(m_mediaBar);
    m_container->TakeMediaToolBar(m_mediaBar);
    m_cornerBar->show();
    m_container->show();
    m_listBar->setVisible(HasListBar());
    m_layoutState = 2;
    m_autoHidePeriod = kAutoHideShownMs;
    m_autoHideTimer.start(m_autoHidePeriod);
    // Without a window manager the full-screen state alone does not resize the window.
    if (QScreen* display = screen()) {
        setGeometry(display->geometry());
    }
    showFullScreen();
    // Placed after the switch, when the frame has been given the size of the screen.
    m_container->PlaceOnTop(m_mediaBar->sizeHint().height() + 4);
}

void CMainFrame::LeaveFullScreen() {
    // Escape gets here in normal mode too. Without this test showNormal would shrink a maximized
    // window.
    if (!m_fullScreen) {
        return;
    }
    // Timer and flag are cleared first, so that the resize events caused below no longer place the
    // strip and no auto-hide step runs on the way.
    m_autoHideTimer.stop();
    m_fullScreen = false;
    m_container->hide();
    m_cornerBar->hide();
    addToolBar(Qt::TopToolBarArea, m_mediaBar);
    // removeToolBar hid the bar and addToolBar does not show it again by itself.
    m_mediaBar->show();
    m_listBar->setVisible(HasListBar());
    showNormal();
    // The saved geometry is applied after showNormal, once the full-screen state is gone; a window
    // that was maximized before is then maximized again.
    restoreGeometry(m_savedPlacement);
    if (m_wasMaximized) {
        showMaximized();
    }
    m_layoutState = 2;
}

void CMainFrame::ShowBars(bool shown) {
    // Read before the bars change: the list bar shares a layout with the view, so showing or
    // hiding it resizes the view and could alter the answer.
    const bool relayout = m_view->HorizontalBar()->isVisible();
    if (shown) {
        m_container->show();
        m_cornerBar->show();
        m_mediaBar->show();
        m_container->PlaceOnTop(m_mediaBar->sizeHint().height() + 4);
        m_listBar->setVisible(HasListBar());
        // The new period takes effect when OnAutoHideTimer next starts the timer, right after the
        // step that called this method.
        m_autoHidePeriod = kAutoHideShownMs;
    } else {
        m_container->hide();
        m_listBar->hide();
        m_autoHidePeriod = kAutoHideHiddenMs;
    }
    if (relayout) {
        m_view->LayoutVideo();
    }
}

// Compares the mouse position with the zone of the bars and acts only when the visible state has
// to change, so repeated ticks with a resting mouse cause no new layout.
void CMainFrame::AutoHideStep(const QPoint& mouse) {
    if (!m_fullScreen || isMinimized() || m_zoomMenuOpen) {
        return;
    }
    BarZone zone;
    // With a toolbar hint of 34 the zone is 37 pixels high, one less than the strip, which is
    // placed with a height of 38.
    zone.stripHeight = m_mediaBar->sizeHint().height() + 3;
    zone.hasListBar = HasListBar();
    // Measured from the lower edge: a frame 1080 high with a list bar of 80 puts its top at 1000.
    zone.listBarTop = height() - m_listBar->height();
    zone.scrollBarRaise =
        m_view->HorizontalBar()->isVisible() ? m_view->HorizontalBar()->height() - 1 : 0;
    const bool inside = InBarZone(mouse, zone);
    if (inside && !m_container->isVisible()) {
        ShowBars(true);
    } else if (!inside && m_container->isVisible()) {
        ShowBars(false);
    }
}

void CMainFrame::OnAutoHideTimer() {
    // The cursor is polled instead of followed by mouse events, because child widgets receive the
    // moves made over them.
    AutoHideStep(mapFromGlobal(QCursor::pos()));
    // Checked after the step: leaving full screen ends the chain of single shots, otherwise it
    // goes on with the period the step has just set.
    if (m_fullScreen) {
        m_autoHideTimer.start(m_autoHidePeriod);
    }
}

void CMainFrame::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        LeaveFullScreen();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Both timers stop before the wait for the list's worker, so neither calls into the frame
    // during shutdown. The list is null if the constructor gave up early.
    m_autoHideTimer.stop();
    m_idleTimer.stop();
    if (m_listBar != nullptr) {
        m_listBar->Worker().StopAndWait();
    }
    event->accept();
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (m_fullScreen && m_container->isVisible()) {
        m_container->PlaceOnTop(m_mediaBar->sizeHint().height() + 4);
    }
}

#include "moc_CMainFrame.cpp"
