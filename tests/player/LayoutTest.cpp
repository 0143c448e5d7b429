/*
 * Checks the calculations behind the player's windows as plain functions: sizes, positions or a
 * status go in, and rectangles, flags or numbers come out, with no window created. The cases cover
 * the zoomed picture with its scroll bars, thumbnails, the enabling of commands, slider actions
 * and the zones where hidden bars appear. Expected values are worked out by hand, often on both
 * sides of a limit. The tests share no state except the bar thickness, so they can run in any
 * order.
 */
#include "AutoHide.h"
#include "CommandStates.h"
#include "Thumbnails.h"
#include "VideoLayout.h"

#include <QAbstractSlider>

#include <gtest/gtest.h>

namespace {

// Passed for both bar sizes, so the two bars take equal strips off the area and the corner box is
// square.
constexpr int kBar = 16;

TEST(VideoLayoutTest, ZoomedVideoInItsArea) {
    const QRect area(0, 0, 1000, 700);
    const QSize native(1024, 768);
    {
        SCOPED_TRACE("150 %: wider and taller, both bars and the corner box");
        // 1024x768 at 150 % is 1536x1152, larger than 1000x700 both ways. Each bar takes 16 pixels
        // from the other direction, which leaves a container of 984x684.
        const VideoLayout l = ComputeVideoLayout(native, 150, area, kBar, kBar);
        EXPECT_TRUE(l.horizontalBar && l.verticalBar && l.corner);
        EXPECT_EQ(l.container, QRect(0, 0, 1000 - kBar, 700 - kBar));
        EXPECT_EQ(l.video, QRect(0, 0, 1536, 1152));
        EXPECT_EQ(l.horizontalRect, QRect(0, 700 - kBar, 1000 - kBar, kBar));
        EXPECT_EQ(l.verticalRect, QRect(1000 - kBar, 0, kBar, 700 - kBar));
        EXPECT_EQ(l.cornerRect, QRect(1000 - kBar, 700 - kBar, kBar, kBar));
        // Every pixel of the picture can be reached.
        EXPECT_EQ(l.horizontalMaximum, 1536 - (1000 - kBar));
        // The maximum is measured against the container, not the area: 1152 - 684 = 468. Measured
        // against the full 700 it would be 452, and the last 16 rows would stay hidden.
        EXPECT_EQ(l.verticalMaximum, 1152 - (700 - kBar));
    }
    {
        SCOPED_TRACE("25 %: centred, no bar");
        // The picture becomes 256x192, so the margins are (1000 - 256) / 2 = 372 and (700 - 192) /
        // 2 = 254. The video rectangle is relative to the container and therefore starts at 0, 0.
        const VideoLayout l = ComputeVideoLayout(native, 25, area, kBar, kBar);
        EXPECT_FALSE(l.horizontalBar || l.verticalBar || l.corner);
        EXPECT_EQ(l.container, QRect(372, 254, 256, 192));
        EXPECT_EQ(l.video, QRect(0, 0, 256, 192));
    }
    {
        SCOPED_TRACE("only wider: a band centred vertically with the bar under the picture");
        // The picture is 1200x300 with a scroll position of 30. The band starts at (700 - 300) / 2
        // = 200, the bar follows at 200 + 300 = 500, and scrolling shows as a negative x in the
        // video rectangle.
        const VideoLayout l = ComputeVideoLayout(QSize(800, 200), 150, area, kBar, kBar, 30);
        EXPECT_TRUE(l.horizontalBar);
        EXPECT_FALSE(l.verticalBar || l.corner);
        EXPECT_EQ(l.container, QRect(0, 200, 1000, 300));
        EXPECT_EQ(l.horizontalRect, QRect(0, 500, 1000, kBar));
        EXPECT_EQ(l.horizontalMaximum, 200);
        EXPECT_EQ(l.video, QRect(-30, 0, 1200, 300));
    }
    {
        SCOPED_TRACE("only taller: a band centred horizontally with the bar at its right");
        // 400x600 at 125 % is 500x750, which overflows by only 50. The requested vertical position
        // of 500 is cut to that, so the video starts at -50.
        const VideoLayout l = ComputeVideoLayout(QSize(400, 600), 125, area, kBar, kBar, 0, 500);
        EXPECT_TRUE(l.verticalBar);
        EXPECT_FALSE(l.horizontalBar);
        EXPECT_EQ(l.container, QRect(250, 0, 500, 700));
        EXPECT_EQ(l.verticalMaximum, 50) << "the position is clamped to the overflow";
        EXPECT_EQ(l.video, QRect(0, -50, 500, 750));
        EXPECT_EQ(l.verticalRect, QRect(750, 0, kBar, 700));
    }
    {
        SCOPED_TRACE("a band too short for the bar gives way to it");
        // Centred, the 695 high picture would end near 697, and a 16 pixel bar below it would pass
        // the area's 700. The bar is held at the bottom edge and the container shortened, so the
        // two do not overlap.
        const VideoLayout l = ComputeVideoLayout(QSize(2000, 695), 100, area, kBar, kBar);
        EXPECT_TRUE(l.horizontalBar);
        EXPECT_EQ(l.horizontalRect.bottom(), area.bottom());
        EXPECT_LT(l.container.bottom(), l.horizontalRect.top());
    }
    {
        SCOPED_TRACE("no picture: nothing shown");
        const VideoLayout l = ComputeVideoLayout(QSize(), 100, area, kBar, kBar);
        EXPECT_TRUE(l.container.isEmpty());
        EXPECT_FALSE(l.horizontalBar || l.verticalBar);
    }
}

TEST(VideoLayoutTest, PanningStaysWithinTheScrollRange) {
    // The result is the first argument plus the second minus the third, kept between 0 and the
    // maximum: 100 + 50 - 20 = 130, 10 + 20 - 50 = -20 gives 0, and 490 + 50 - 20 = 520 gives 500.
    EXPECT_EQ(PanPosition(100, 50, 20, 500), 130);
    EXPECT_EQ(PanPosition(10, 20, 50, 500), 0);
    EXPECT_EQ(PanPosition(490, 50, 20, 500), 500);
}

TEST(ThumbnailFit, FramesFitThe46By34Box) {
    // The side with the larger excess over 46x34 sets the scale, and the other is truncated:
    // 1024x300 gives 300 * 46 / 1024 = 13, placed at (34 - 13) / 2 = 10. With equal excesses, as
    // for 146x134, the whole box is filled even though the proportions change slightly.
    const struct {
        QSize frame;
        QRect fitted;
    } cases[] = {
        {{320, 240}, {0, 0, 46, 34}},   // width overflows more
        {{1024, 300}, {0, 10, 46, 13}}, // wide picture, centred vertically
        {{100, 200}, {14, 0, 17, 34}},  // height overflows more
        {{146, 134}, {0, 0, 46, 34}},   // equal excesses
        {{40, 20}, {3, 7, 40, 20}},     // smaller: kept and centred
        {{46, 34}, {0, 0, 46, 34}},     // exactly the box
        {{0, 10}, {}},                  // no frame
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FitThumbnail(c.frame), c.fitted) << c.frame.width() << "x" << c.frame.height();
    }
}

TEST(EnablingRules, CommandsFollowThePlayStateAndPosition) {
    struct Case {
        const char* name;
        // The values run play state, position, length, current index and count first. Index and
        // count decide previous and next; position and length decide rewind and forward.
        PlayerStatus status;
        CommandStates states;
        const char* playText;
    };
    // play, pause, stop, rewind, forward, previous, next
    const Case cases[] = {
        {"playing",
         {1, 5000, 10000, 1, 3, 100, false},
         {false, true, true, true, true, true, true},
         "Pause"},
        {"paused",
         {2, 5000, 10000, 0, 3, 100, false},
         {true, false, true, true, true, false, true},
         "Play"},
        {"stopped at the start of the last video",
         {0, 0, 10000, 2, 3, 100, false},
         {true, false, false, false, true, true, false},
         "Play"},
        {"50 ms: rewind disabled",
         {2, 50, 10000, 0, 1, 100, false},
         {true, false, true, false, true, false, false},
         "Play"},
        {"51 ms: rewind enabled",
         {2, 51, 10000, 0, 1, 100, false},
         {true, false, true, true, true, false, false},
         "Play"},
        {"at the end: forward disabled",
         {2, 10000, 10000, 0, 1, 100, false},
         {true, false, true, true, false, false, false},
         "Play"},
        {"empty player",
         {0, 0, 0, 0, 0, 100, false},
         {true, false, false, false, false, false, false},
         "Play"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandStates s = ComputeCommandStates(c.status);
        EXPECT_EQ(s.play, c.states.play);
        EXPECT_EQ(s.pause, c.states.pause);
        EXPECT_EQ(s.stop, c.states.stop);
        EXPECT_EQ(s.rewind, c.states.rewind);
        EXPECT_EQ(s.forward, c.states.forward);
        EXPECT_EQ(s.previous, c.states.previous);
        EXPECT_EQ(s.next, c.states.next);
        // The popup menu must agree with the toolbar, so its flags are compared with the same
        // expected states. It has one play entry whose text changes, instead of separate play and
        // pause commands.
        const PopupMenuState m = ComputePopupMenuState(c.status);
        EXPECT_EQ(m.playText, QString::fromLatin1(c.playText));
        EXPECT_EQ(m.stopEnabled, c.states.stop);
        EXPECT_EQ(m.rewindEnabled, c.states.rewind);
        EXPECT_EQ(m.forwardEnabled, c.states.forward);
    }
}

TEST(EnablingRules, SliderActionsPassOnPagesAndDrags) {
    using S = QAbstractSlider;
    // 95 + 10 would be 105, so the page step stops at the maximum; below, 5 - 10 stops at 0.
    EXPECT_EQ(SliderActionValue(S::SliderPageStepAdd, 95, 10, 0, 100), 100);
    EXPECT_EQ(SliderActionValue(S::SliderPageStepAdd, 40, 10, 0, 100), 50);
    EXPECT_EQ(SliderActionValue(S::SliderPageStepSub, 5, 10, 0, 100), 0);
    EXPECT_EQ(SliderActionValue(S::SliderMove, 37, 10, 0, 100), 37);
    for (int ignored : {int(S::SliderSingleStepAdd), int(S::SliderSingleStepSub),
                        int(S::SliderToMinimum), int(S::SliderToMaximum)}) {
        // -1 lies outside the 0 to 100 range, so a caller can tell an ignored action from a real
        // position.
        EXPECT_EQ(SliderActionValue(ignored, 37, 10, 0, 100), -1);
    }
}

TEST(AutoHideZone, TopStripAndPlaylistBar) {
    // The top strip covers y from 0 to 29. With a list, a second zone starts at 500, and a scroll
    // bar of 15 moves that start up to 485; without a list the lower zone does not exist.
    const BarZone withList{30, true, 500, 0};
    const BarZone withListAndScrollBar{30, true, 500, 15};
    const BarZone single{30, false, 500, 0};
    EXPECT_TRUE(InBarZone({400, 0}, withList));
    EXPECT_TRUE(InBarZone({400, 29}, withList));
    EXPECT_FALSE(InBarZone({400, 30}, withList));
    EXPECT_TRUE(InBarZone({400, 500}, withList));
    EXPECT_FALSE(InBarZone({400, 499}, withList));
    EXPECT_TRUE(InBarZone({400, 485}, withListAndScrollBar));
    EXPECT_FALSE(InBarZone({400, 560}, single));
    EXPECT_TRUE(InBarZone({400, 0}, single));
}

} // namespace
