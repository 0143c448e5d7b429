/*
 * Drives a whole CMainFrame over a fake video window and checks what a user would see: toolbar
 * buttons, right-click menu, sliders, full-screen bars, zooming and panning, and the names a
 * screen reader gets. FrameRig builds the frame with two callbacks, one that makes the fake window
 * and one that reports a video's size, and keeps a pointer to the fake so that tests can set its
 * position or read its calls. Tests trigger actions or call steps such as AutoHideStep directly,
 * and run the event loop only where posted or delayed work has to happen first.
 */
#include "CCornerToolBar.h"
#include "CDlgBarListView.h"
#include "CFullScreenWnd.h"
#include "CMainFrame.h"
#include "CMediaToolBar.h"
#include "CToolBarContainer.h"
#include "FakeVideoWindow.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A main window over a fake video window with `count` videos of 10 s.
struct FrameRig {
    explicit FrameRig(int count) {
        // The list is filled before the frame is built, because both callbacks read it.
        for (int i = 0; i < count; ++i) {
            playList << QStringLiteral("/videos/v%1.avi").arg(i);
        }
        frame = std::make_unique<CMainFrame>(
            playList,
            [this](QWidget*) {
                auto fake = std::make_unique<FakeVideoWindow>();
                for (const QString& path : playList) {
                    fake->lengths.insert(path, 10000);
                }
                // Ownership leaves with the returned pointer; the rig keeps a plain one, which is
                // valid only as long as the frame's side keeps the fake alive.
                window = fake.get();
                return fake;
            },
            [this](const QString& path, QSize& size) {
                // Read at each call, so a test can change native and then open a video to get the
                // new size.
                size = native;
                return playList.contains(path);
            });
        frame->View()->Core().SetPlayList(playList);
        frame->show();
        frame->ListBar()->SelectTrack(0);
        // Button states are brought up to date by a direct call; tests that change the fake's
        // position must call this again before they look at a button.
        frame->UpdateCommandStates();
    }
    CPlaybackCore& Core() { return frame->View()->Core(); }
    CMediaToolBar& Bar() { return *frame->MediaToolBar(); }
    QString PopupText(const char* name) {
        QMenu menu;
        // The menu is built anew for each question, so the text shows the state at that moment. An
        // item that is not in the menu gives an empty string.
        frame->BuildPopupMenu(&menu);
        auto* action = menu.findChild<QAction*>(QString::fromLatin1(name));
        return action == nullptr ? QString()
                                 : action->text() + (action->isEnabled() ? "" : " (disabled)") +
                                       (action->isChecked() ? " (checked)" : "");
    }

    QStringList playList;
    QSize native{320, 240};
    FakeVideoWindow* window = nullptr;
    // Declared last and so destroyed first, while the list and the size that its callbacks use
    // still exist.
    std::unique_ptr<CMainFrame> frame;
};

TEST(PlayerFrame, OneVideoHidesThePlaylistBarAndDisablesTheTrackButtons) {
    FrameRig rig(1);
    EXPECT_EQ(rig.frame->windowTitle(), "Vidora Pro Player");
    // isHidden tells whether the bar itself was hidden, whatever its parents do, which is what
    // counts here.
    EXPECT_TRUE(rig.frame->ListBar()->isHidden());
    EXPECT_FALSE(rig.Bar().m_previous->isEnabled());
    EXPECT_FALSE(rig.Bar().m_next->isEnabled());
    rig.frame->ToggleFullScreen();
    // Both directions of the switch are checked, since entering or leaving full screen could show
    // the bar again.
    EXPECT_TRUE(rig.frame->ListBar()->isHidden()) << "hidden in full-screen mode too";
    rig.frame->ToggleFullScreen();
    EXPECT_TRUE(rig.frame->ListBar()->isHidden());

    FrameRig three(3);
    EXPECT_FALSE(three.frame->ListBar()->isHidden());
    // The first of three tracks is selected, so there is a next one but no previous one.
    EXPECT_FALSE(three.Bar().m_previous->isEnabled());
    EXPECT_TRUE(three.Bar().m_next->isEnabled());
}

TEST(PlayerFrame, ButtonsAndTheRightClickMenuFollowThePlayState) {
    FrameRig rig(2);
    EXPECT_EQ(rig.PopupText("PopupPlay"), "Play");
    EXPECT_EQ(rig.PopupText("PopupStop"), "Stop (disabled)");
    // The two blanks at the end belong to the item's own text; PopupText adds its marks after
    // them.
    EXPECT_EQ(rig.PopupText("PopupFullScreen"), "Full Screen  ");
    rig.Bar().m_play->trigger();
    EXPECT_EQ(rig.Core().PlayState(), StatePlaying);
    EXPECT_FALSE(rig.Bar().m_play->isEnabled());
    EXPECT_TRUE(rig.Bar().m_pause->isEnabled());
    EXPECT_EQ(rig.PopupText("PopupPlay"), "Pause");
    EXPECT_EQ(rig.PopupText("PopupStop"), "Stop");
    rig.Bar().m_pause->trigger();
    EXPECT_TRUE(rig.Bar().m_play->isEnabled());
    EXPECT_FALSE(rig.Bar().m_pause->isEnabled());
    EXPECT_EQ(rig.PopupText("PopupPlay"), "Play");

    // Rewind at exactly 50 ms is disabled, at 51 ms enabled.
    rig.window->position = 50;
    rig.frame->UpdateCommandStates();
    EXPECT_FALSE(rig.Bar().m_rewind->isEnabled());
    EXPECT_EQ(rig.PopupText("PopupRewind"), "Rewind (disabled)");
    // The position is set on the fake without a notification, so the states follow only through
    // the direct update below.
    rig.window->position = 51;
    rig.frame->UpdateCommandStates();
    EXPECT_TRUE(rig.Bar().m_rewind->isEnabled());

    rig.Core().SetZoom(75);
    EXPECT_EQ(rig.PopupText("Zoom75"), "75% (checked)");
    EXPECT_EQ(rig.PopupText("Zoom100"), "100%");
    rig.frame->ToggleFullScreen();
    // Two blanks from the text and one from the mark make the three before the bracket.
    EXPECT_EQ(rig.PopupText("PopupFullScreen"), "Full Screen   (checked)");
}

TEST(PlayerFrame, PopupItemsRunTheirCommands) {
    FrameRig rig(2);
    QMenu menu;
    rig.frame->BuildPopupMenu(&menu);
    menu.findChild<QAction*>("PopupPlay")->trigger();
    EXPECT_EQ(rig.Core().PlayState(), StatePlaying);
    // PopupPlay is Play or Pause according to the state when the menu was built, so the change to
    // playing needs a second menu.
    QMenu again;
    rig.frame->BuildPopupMenu(&again);
    again.findChild<QAction*>("PopupPlay")->trigger();
    EXPECT_EQ(rig.Core().PlayState(), StatePaused) << "the item pauses while playing";
    again.findChild<QAction*>("Zoom150")->trigger();
    EXPECT_EQ(rig.Core().Zoom(), 150);
}

TEST(PlayerFrame, MuteDisablesTheVolumeSliderAndSilences) {
    FrameRig rig(1);
    QSlider* volume = rig.Bar().m_volumeSlider;
    // The fake opens a file with volume 1000, and the slider takes its range from that.
    EXPECT_EQ(volume->maximum(), 1000) << "range 0 to the video's volume";
    volume->setValue(700);
    rig.Bar().m_mute->trigger();
    EXPECT_TRUE(rig.Bar().m_mute->isChecked());
    EXPECT_FALSE(volume->isEnabled());
    EXPECT_EQ(rig.window->volume, 0);
    rig.Bar().m_mute->trigger();
    EXPECT_TRUE(volume->isEnabled());
    // Nothing sets 700 a second time: the slider keeps its value while muted, and the sound
    // returns to it.
    EXPECT_EQ(rig.window->volume, 700);
}

TEST(PlayerFrame, SlidersPassTheirMovesOn) {
    FrameRig rig(1);
    QSlider* position = rig.Bar().m_positionSlider;
    position->setValue(40);
    // Cleared here so that calls caused by placing the slider are not taken for the effect of the
    // page step.
    rig.window->calls.clear();
    position->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // A page adds 10 to 40, and 50 percent of 10 s is 5000 ms.
    EXPECT_EQ(rig.window->calls.value(0), "Seek 5000");
    rig.window->calls.clear();
    position->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_TRUE(rig.window->calls.isEmpty()) << "single steps do nothing";
    rig.Bar().m_volumeSlider->setValue(900);
    rig.Bar().m_volumeSlider->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(rig.window->volume, 800) << "a page of 100";
}

TEST(PlayerFrame, TimeDisplayHoldsTheWidestTime) {
    FrameRig rig(1);
    QLineEdit* time = rig.Bar().m_timeDisplay;
    EXPECT_TRUE(time->isReadOnly());
    EXPECT_GE(time->width(), time->fontMetrics().horizontalAdvance("888:88:88/888:88:88"));
    rig.window->position = 7507000;
    rig.window->length = 7800000;
    // Called as the window would call it, so the core reads the new position and length now.
    rig.Core().OnNotifyPos();
    // 7507 s are 125 minutes and 7 s, and 7800 s are 130 minutes; minutes run past 60 because
    // hours are not split off. The slider shows 7507 / 7800 = 96.2 percent, cut to 96.
    EXPECT_EQ(time->text(), "125 : 07 / 130 : 00");
    EXPECT_EQ(rig.Bar().m_positionSlider->value(), 96);
}

TEST(PlayerFrame, TooltipsCarryTheButtonTexts) {
    FrameRig rig(1);
    CMediaToolBar& bar = rig.Bar();
    const std::pair<QAction*, const char*> buttons[] = {
        {bar.m_fullScreen, "Full Screen"},
        {bar.m_play, "Play"},
        {bar.m_pause, "Pause"},
        {bar.m_stop, "Stop"},
        {bar.m_previous, "Previous track"},
        {bar.m_rewind, "Rewind"},
        {bar.m_forward, "Forward"},
        {bar.m_next, "Next track"},
        {bar.m_mute, "Sound Mute"},
    };
    for (const auto& [action, text] : buttons) {
        EXPECT_EQ(action->toolTip(), text);
    }
    EXPECT_EQ(bar.m_zoomButton->toolTip(), "Zoom in");
    EXPECT_EQ(bar.m_volumeSlider->toolTip(), "Volume");
    EXPECT_EQ(rig.frame->CornerToolBar()->m_restore->toolTip(), "Restore");
}

TEST(PlayerFullScreen, BarsHideAwayFromTheEdgesAndComeBackNearThem) {
    FrameRig rig(3);
    rig.frame->ToggleFullScreen();
    ASSERT_TRUE(rig.frame->IsFullScreen());
    CToolBarContainer* container = rig.frame->ToolBarContainer();
    EXPECT_TRUE(container->isVisible());
    EXPECT_EQ(rig.Bar().parentWidget(), container) << "the media toolbar moves into the strip";
    // The period is 2000 while the bars are shown and 100 while they are hidden, so hidden bars
    // answer a pointer at the edge much sooner.
    EXPECT_EQ(rig.frame->AutoHidePeriod(), 2000);

    const QPoint middle(rig.frame->width() / 2, rig.frame->height() / 2);
    // The pointer position is passed in, so the test needs neither a real mouse nor the timer.
    rig.frame->AutoHideStep(middle);
    EXPECT_FALSE(container->isVisible());
    EXPECT_TRUE(rig.frame->ListBar()->isHidden());
    EXPECT_EQ(rig.frame->AutoHidePeriod(), 100);

    rig.frame->AutoHideStep(QPoint(middle.x(), 0));
    EXPECT_TRUE(container->isVisible());
    EXPECT_FALSE(rig.frame->ListBar()->isHidden());
    EXPECT_EQ(rig.frame->AutoHidePeriod(), 2000);

    rig.frame->AutoHideStep(middle);
    // Two pixels above the bottom edge is inside the zone of the hidden playlist bar.
    rig.frame->AutoHideStep(QPoint(middle.x(), rig.frame->height() - 2));
    EXPECT_TRUE(container->isVisible()) << "the playlist bar's zone brings the bars back";

    // The key goes to the view, the widget that has to handle Escape in full-screen mode.
    QTest::keyClick(rig.frame->View(), Qt::Key_Escape);
    EXPECT_FALSE(rig.frame->IsFullScreen());
    EXPECT_FALSE(container->isVisible());
    // The toolbar was moved into the strip on entering, so leaving must give it back to the frame;
    // otherwise it would vanish together with the strip.
    EXPECT_EQ(rig.Bar().parentWidget(), rig.frame.get());
    EXPECT_FALSE(rig.Bar().isHidden());
}

TEST(PlayerFullScreen, RestoreButtonLeavesAndTheTimerRunsOnlyInFullScreen) {
    FrameRig rig(2);
    rig.frame->ToggleFullScreen();
    rig.frame->CornerToolBar()->m_restore->trigger();
    EXPECT_FALSE(rig.frame->IsFullScreen());
    // Leaving twice does no harm.
    rig.frame->LeaveFullScreen();
    // In full-screen mode a pointer at the top edge brings the strip back; after leaving, the same
    // step must do nothing.
    rig.frame->AutoHideStep(QPoint(10, 0));
    EXPECT_FALSE(rig.frame->ToolBarContainer()->isVisible());
}

TEST(PlayerView, ZoomShowsScrollBarsThatPanTheVideo) {
    FrameRig rig(1);
    rig.native = QSize(1024, 768);
    rig.frame->resize(640, 480);
    rig.frame->ListBar()->SelectTrack(0);
    // Opens the video again so that the size set above is asked for.
    rig.Core().OpenVideo(0);
    CChildView* view = rig.frame->View();
    rig.Core().SetZoom(150);
    EXPECT_TRUE(view->HorizontalBar()->isVisible());
    EXPECT_TRUE(view->VerticalBar()->isVisible());
    EXPECT_TRUE(view->CornerBox()->isVisible());
    // 1024 x 768 at 150 percent is 1536 x 1152, larger than the 640 x 480 frame both ways, so both
    // bars and the box between them appear.
    EXPECT_EQ(view->Layout().video.size(), QSize(1536, 1152));
    view->HorizontalBar()->setValue(120);
    // The bar's value is the number of pixels that lie left of the view, so 120 puts the video's
    // left edge at -120.
    EXPECT_EQ(view->Layout().video.topLeft(), QPoint(-120, 0));
    rig.Core().SetZoom(25);
    EXPECT_FALSE(view->HorizontalBar()->isVisible());
    EXPECT_FALSE(view->VerticalBar()->isVisible());
    // At 25 percent the video is 256 x 192 and fits, so it is centred; the 2 pixels allow for
    // halves lost when odd sizes are divided.
    EXPECT_LE((view->Layout().container.center() - view->rect().center()).manhattanLength(), 2);
}

TEST(PlayerView, DraggingAZoomedVideoPansIt) {
    FrameRig rig(1);
    rig.native = QSize(1024, 768);
    rig.frame->resize(640, 480);
    rig.Core().OpenVideo(0);
    rig.Core().SetZoom(150);
    CChildView* view = rig.frame->View();
    QWidget* container = view->Container();
    EXPECT_EQ(container->cursor().shape(), Qt::OpenHandCursor);
    QTest::mousePress(container, Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_EQ(container->cursor().shape(), Qt::ClosedHandCursor);
    QMouseEvent move(QEvent::MouseMove, QPointF(170, 150),
                     container->mapToGlobal(QPointF(170, 150)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    // The move is built by hand so that it carries the held left button, and it goes straight to
    // the container.
    QApplication::sendEvent(container, &move);
    // Runs the event loop for a moment, because the bars are not expected to have moved as soon as
    // the event returns.
    QTest::qWait(150);
    // The video follows the pointer, so the bars move the opposite way: 200 - 170 = 30 across and
    // 200 - 150 = 50 down.
    EXPECT_EQ(view->HorizontalBar()->value(), 30);
    EXPECT_EQ(view->VerticalBar()->value(), 50);
    EXPECT_EQ(view->Layout().video.topLeft(), QPoint(-30, -50));
    // Dragging the other way stops at the start.
    QMouseEvent back(QEvent::MouseMove, QPointF(400, 400),
                     container->mapToGlobal(QPointF(400, 400)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(container, &back);
    QTest::qWait(150);
    // From the press at 200 to 400 would make -200, but a scroll bar does not go below its minimum
    // of 0.
    EXPECT_EQ(view->HorizontalBar()->value(), 0);
    EXPECT_EQ(view->VerticalBar()->value(), 0);
    QTest::mouseRelease(container, Qt::LeftButton, {}, QPoint(400, 400));
    EXPECT_EQ(container->cursor().shape(), Qt::OpenHandCursor);
}

TEST(PlayerView, ExitAfterTheLastPassClosesTheWindow) {
    // The window closed below may be the last one open, and Qt would then quit the application
    // while other tests still need it. The setting is global and stays in force after this test.
    QApplication::setQuitOnLastWindowClosed(false);
    FrameRig rig(1);
    rig.Core().SetExitAfterCount(true);
    rig.Core().SetPlayCount(1);
    rig.Core().Play();
    rig.window->RunToEnd();
    // RunToEnd only leaves the notification pending; this passes it to the core, which then asks
    // for the close.
    rig.window->Deliver();
    EXPECT_TRUE(rig.frame->isVisible()) << "the close is posted, not done at once";
    // The posted close is handled only when the event loop runs.
    QTest::qWait(20);
    EXPECT_FALSE(rig.frame->isVisible());
}

} // namespace

#include <QAccessible>

namespace {

// Walks the tree a screen reader sees; `problems` gets every shown container or control without
// a name and every node that is hidden or of no size.
void CheckAccessibleTree(QAccessibleInterface* node, const QString& path, QStringList& problems,
                         QSet<QString>& names) {
    // Ends the walk at a node without an interface. If the root itself is null, no problem is
    // noted, but the caller's checks for expected names then fail.
    if (node == nullptr) {
        return;
    }
    const QString name = node->text(QAccessible::Name);
    // The path of class names and accessible names leads to the node in the failure text; nodes
    // without a QObject, such as list entries, appear as item.
    const QString here =
        path + "/" +
        (node->object() ? node->object()->metaObject()->className() : QStringLiteral("item")) +
        "'" + name + "'";
    names.insert(name);
    // A node of no size counts as hidden as well, since nothing of it can be seen on the screen.
    if (node->state().invisible || node->rect().isEmpty()) {
        problems << here + " is hidden but in the tree";
    }
    const QAccessible::Role role = node->role();
    const bool needsName = role == QAccessible::ScrollBar || role == QAccessible::ToolBar ||
                           role == QAccessible::Pane || role == QAccessible::Client ||
                           role == QAccessible::Window || role == QAccessible::PushButton ||
                           role == QAccessible::CheckBox;
    // Separators in a toolbar are only lines between buttons, so they may go without a name.
    const bool separator = node->object() && node->object()->inherits("QToolBarSeparator");
    if (needsName && !separator && name.isEmpty()) {
        problems << here + " has no name";
    }
    // The walk goes on below a node with a problem, so one run reports the whole tree.
    for (int i = 0; i < node->childCount(); ++i) {
        CheckAccessibleTree(node->child(i), here, problems, names);
    }
}

TEST(PlayerFrame, EveryShownControlIsNamedAndHiddenOnesAreOutOfTheTree) {
    FrameRig rig(3);
    rig.frame->resize(1200, 800);
    rig.native = QSize(1600, 1200); // larger than the view: both scroll bars
    // Moves on from track 0, which the rig has selected, after native was changed, so that the
    // video is loaded with the larger size.
    rig.frame->ListBar()->SelectTrack(1);
    // The order matters: both rounds use the same frame, and the second switches it to full screen
    // once.
    for (const bool fullScreen : {false, true}) {
        SCOPED_TRACE(fullScreen ? "full screen" : "normal");
        if (fullScreen) {
            rig.frame->ToggleFullScreen();
        }
        // Lets pending layout and show events run, because the walk reads positions and
        // visibility.
        QTest::qWait(50);
        QStringList problems;
        QSet<QString> names;
        CheckAccessibleTree(QAccessible::queryAccessibleInterface(rig.frame.get()), "", problems,
                            names);
        EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
        for (const char* expected : {"Media toolbar", "Scroll the picture sideways",
                                     "Scroll the picture up and down", "Picture area"}) {
            EXPECT_TRUE(names.contains(expected)) << expected;
        }
        // These two are looked for only in full-screen mode, where their toolbars are shown.
        if (fullScreen) {
            EXPECT_TRUE(names.contains("Window buttons"));
            EXPECT_TRUE(names.contains("Full-screen toolbars"));
        }
    }
}

} // namespace
