#include "CMainFrame.h"

#include "AutoHide.h"
#include "CCornerToolBar.h"
#include "CDlgBarListView.h"
#include "CMediaToolBar.h"
#include "CToolBarContainer.h"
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

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_View = new CChildView(central, std::move(makeWindow), std::move(readFrameSize));
    if (!m_View->IsValid()) {
        return;
    }
    m_ListBar = new CDlgBarListView(central);
    layout->addWidget(m_View, 1);
    layout->addWidget(m_ListBar, 0);
    setCentralWidget(central);

    m_MediaBar = new CMediaToolBar(this);
    addToolBar(Qt::TopToolBarArea, m_MediaBar);
    m_Container = new CToolBarContainer(this);
    m_CornerBar = new CCornerToolBar(m_Container);
    m_Container->TakeCornerToolBar(m_CornerBar);
    m_CornerBar->hide();

    m_ListBar->Fill(playList);
    m_ListBar->setVisible(playList.size() >= 2);
    m_View->Attach(m_MediaBar, m_ListBar);

    CPlaybackCore& core = m_View->Core();
    auto command = [this](QAction* action, auto handler) {
        connect(action, &QAction::triggered, this, [this, handler] {
            handler();
            UpdateCommandStates();
        });
    };
    command(m_MediaBar->m_Play, [&core] { core.Play(); });
    command(m_MediaBar->m_Pause, [&core] { core.Pause(); });
    command(m_MediaBar->m_Stop, [&core] { core.Stop(); });
    command(m_MediaBar->m_Rewind, [&core] { core.Rewind(); });
    command(m_MediaBar->m_Forward, [&core] { core.Forward(); });
    command(m_MediaBar->m_Previous, [&core] { core.PreviousTrack(); });
    command(m_MediaBar->m_Next, [&core] { core.NextTrack(); });
    command(m_MediaBar->m_Mute, [&core] { core.ToggleMute(); });
    command(m_MediaBar->m_FullScreen, [this] { ToggleFullScreen(); });
    command(m_CornerBar->m_Restore, [this] { LeaveFullScreen(); });
    command(m_CornerBar->m_Close, [this] { close(); });
    command(m_CornerBar->m_Minimize, [this] {
        showMinimized();
        m_Container->hide();
    });
    connect(m_MediaBar, &CMediaToolBar::zoomMenuRequested, this, &CMainFrame::ShowZoomMenu);
    connect(m_MediaBar, &CMediaToolBar::seekRequested, this,
            [&core](int percent) { core.SeekToPercent(percent); });
    connect(m_MediaBar, &CMediaToolBar::volumeRequested, this,
            [&core](int volume) { core.SetVolume(volume); });

    connect(m_ListBar, &CDlgBarListView::itemSelected, this,
            [&core](int index) { core.OnTrackSelected(index); });
    connect(m_ListBar, &CDlgBarListView::itemDoubleClicked, this,
            [&core](int index) { core.OnTrackDoubleClicked(index); });

    connect(m_View, &CChildView::closeRequested, this, &QWidget::close);
    connect(m_View, &CChildView::escapePressed, this, &CMainFrame::LeaveFullScreen);
    connect(m_View, &CChildView::contextMenuRequested, this, &CMainFrame::ShowPopupMenu);
    connect(m_View, &CChildView::containerMouseMoved, this, [this](const QPoint& position) {
        // The bars stay while the mouse moves near them.
        if (m_FullScreen && m_MediaBar->isVisible() &&
            position.y() < m_MediaBar->sizeHint().height()) {
            m_AutoHidePeriod = kAutoHideShownMs;
            m_AutoHideTimer.start(m_AutoHidePeriod);
        }
    });

    connect(&m_IdleTimer, &QTimer::timeout, this, &CMainFrame::UpdateCommandStates);
    m_IdleTimer.start(100);
    m_AutoHideTimer.setSingleShot(true);
    connect(&m_AutoHideTimer, &QTimer::timeout, this, &CMainFrame::OnAutoHideTimer);

    m_View->setFocus();
    resize(800, 600);
    UpdateCommandStates();
}

CMainFrame::~CMainFrame() {
    m_AutoHideTimer.stop();
    m_IdleTimer.stop();
}

bool CMainFrame::HasListBar() const {
    return m_View->Core().Count() > 1;
}

PlayerStatus CMainFrame::Status() const {
    CPlaybackCore& core = m_View->Core();
    PlayerStatus status;
    status.playState = core.m_PlayState;
    status.position = core.Window().GetPosition();
    status.length = core.Window().GetLength();
    status.currentIndex = core.m_CurrentIndex;
    status.count = core.Count();
    status.zoom = core.m_Zoom;
    status.fullScreen = m_FullScreen;
    return status;
}

void CMainFrame::UpdateCommandStates() {
    const CommandStates states = ComputeCommandStates(Status());
    m_MediaBar->m_Play->setEnabled(states.play);
    m_MediaBar->m_Pause->setEnabled(states.pause);
    m_MediaBar->m_Stop->setEnabled(states.stop);
    m_MediaBar->m_Rewind->setEnabled(states.rewind);
    m_MediaBar->m_Forward->setEnabled(states.forward);
    m_MediaBar->m_Previous->setEnabled(states.previous);
    m_MediaBar->m_Next->setEnabled(states.next);
}

void CMainFrame::BuildZoomMenu(QMenu* menu) {
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    CPlaybackCore& core = m_View->Core();
    for (int i = 0; i < 6; ++i) {
        const int zoom = kZooms[i];
        QAction* item = menu->addAction(QStringLiteral("%1%").arg(zoom));
        item->setObjectName(QStringLiteral("Zoom%1").arg(zoom));
        item->setData(PlayerIds::MenuZoomFirst + i);
        item->setCheckable(true);
        item->setChecked(core.m_Zoom == zoom);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [&core, zoom] { core.SetZoom(zoom); });
    }
}

void CMainFrame::BuildPopupMenu(QMenu* menu) {
    const PopupMenuState state = ComputePopupMenuState(Status());
    CPlaybackCore& core = m_View->Core();
    auto add = [menu](const QString& text, const char* name, int id) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setData(id);
        return action;
    };
    QAction* play = add(state.playText, "PopupPlay", PlayerIds::MenuPlayPause);
    connect(play, &QAction::triggered, this, [&core] {
        if (core.m_PlayState == StatePlaying) {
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
    full->setChecked(state.fullScreenChecked);
    connect(full, &QAction::triggered, this, [this] { ToggleFullScreen(); });
    menu->addSeparator();
    QAction* exit = add(QStringLiteral("Exit"), "PopupExit", PlayerIds::MenuExit);
    connect(exit, &QAction::triggered, this, &QWidget::close);
}

void CMainFrame::ShowPopupMenu(const QPoint& globalPosition) {
    QMenu menu(m_View);
    menu.setObjectName(QStringLiteral("PopUp"));
    BuildPopupMenu(&menu);
    menu.exec(globalPosition);
    UpdateCommandStates();
}

void CMainFrame::ShowZoomMenu() {
    QToolButton* button = m_MediaBar->m_ZoomButton;
    QMenu menu(this);
    BuildZoomMenu(&menu);
    button->setDown(true);
    m_ZoomMenuOpen = true;
    menu.exec(button->mapToGlobal(button->rect().bottomLeft() + QPoint(0, 1)));
    m_ZoomMenuOpen = false;
    button->setDown(false);
}

void CMainFrame::ToggleFullScreen() {
    if (m_FullScreen) {
        LeaveFullScreen();
    } else {
        EnterFullScreen();
    }
}

void CMainFrame::EnterFullScreen() {
    m_SavedPlacement = saveGeometry();
    m_WasMaximized = isMaximized();
    m_FullScreen = true;
    activateWindow();
    m_View->setFocus();
    removeToolBar(m_MediaBar);
    m_Container->TakeMediaToolBar(m_MediaBar);
    m_CornerBar->show();
    m_Container->show();
    m_ListBar->setVisible(HasListBar());
    m_LayoutState = 2;
    m_AutoHidePeriod = kAutoHideShownMs;
    m_AutoHideTimer.start(m_AutoHidePeriod);
    // Without a window manager the full-screen state alone does not resize the window.
    if (QScreen* display = screen()) {
        setGeometry(display->geometry());
    }
    showFullScreen();
    m_Container->PlaceOnTop(m_MediaBar->sizeHint().height() + 4);
}

void CMainFrame::LeaveFullScreen() {
    if (!m_FullScreen) {
        return;
    }
    m_AutoHideTimer.stop();
    m_FullScreen = false;
    m_Container->hide();
    m_CornerBar->hide();
    addToolBar(Qt::TopToolBarArea, m_MediaBar);
    m_MediaBar->show();
    m_ListBar->setVisible(HasListBar());
    showNormal();
    restoreGeometry(m_SavedPlacement);
    if (m_WasMaximized) {
        showMaximized();
    }
    m_LayoutState = 2;
}

void CMainFrame::ShowBars(bool shown) {
    const bool relayout = m_View->HorizontalBar()->isVisible();
    if (shown) {
        m_Container->show();
        m_CornerBar->show();
        m_MediaBar->show();
        m_Container->PlaceOnTop(m_MediaBar->sizeHint().height() + 4);
        m_ListBar->setVisible(HasListBar());
        m_AutoHidePeriod = kAutoHideShownMs;
    } else {
        m_Container->hide();
        m_ListBar->hide();
        m_AutoHidePeriod = kAutoHideHiddenMs;
    }
    if (relayout) {
        m_View->LayoutVideo();
    }
}

void CMainFrame::AutoHideStep(const QPoint& mouse) {
    if (!m_FullScreen || isMinimized() || m_ZoomMenuOpen) {
        return;
    }
    BarZone zone;
    zone.stripHeight = m_MediaBar->sizeHint().height() + 3;
    zone.hasListBar = HasListBar();
    zone.listBarTop = height() - m_ListBar->height();
    zone.scrollBarRaise =
        m_View->HorizontalBar()->isVisible() ? m_View->HorizontalBar()->height() - 1 : 0;
    const bool inside = InBarZone(mouse, zone);
    if (inside && !m_Container->isVisible()) {
        ShowBars(true);
    } else if (!inside && m_Container->isVisible()) {
        ShowBars(false);
    }
}

void CMainFrame::OnAutoHideTimer() {
    AutoHideStep(mapFromGlobal(QCursor::pos()));
    if (m_FullScreen) {
        m_AutoHideTimer.start(m_AutoHidePeriod);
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
    m_AutoHideTimer.stop();
    m_IdleTimer.stop();
    if (m_ListBar != nullptr) {
        m_ListBar->Worker().StopAndWait();
    }
    event->accept();
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (m_FullScreen && m_Container->isVisible()) {
        m_Container->PlaceOnTop(m_MediaBar->sizeHint().height() + 4);
    }
}
