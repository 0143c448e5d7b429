/*
 * Drives the playback core against a fake window and a fake host, and checks what plays next,
 * which window calls are made and what the host is told. A test selects a track, plays it, lets
 * the video run to its end and delivers the pending mode notifications; the core reacts to those
 * by moving on, waiting, repeating or closing. Timers never run by themselves: a test calls
 * OnDelayTimer or OnWaitTick when the time is meant to be up. Each rig is fresh, so nothing
 * carries over between cases.
 */
#include "CCommandLine.h"
#include "FakeVideoWindow.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Starts the rig as the player does: track 0 selected, then Play.
void StartPlaying(CoreRig& rig) {
    // Selecting comes first because Play does nothing while no video is open. Notifications are
    // delivered after each step, since the window keeps a single pending flag and not a queue.
    rig.host.SelectTrack(0);
    rig.DeliverAll();
    rig.core.Play();
    rig.DeliverAll();
}

TEST(PlaybackCoreEnd, ThreeVideosWithoutDelayPlayOneAfterTheOther) {
    CoreRig rig(3);
    StartPlaying(rig);
    // EndVideo also delivers the notifications that follow, so opening and starting the next video
    // are already done when it returns.
    rig.EndVideo();
    EXPECT_EQ(rig.core.CurrentIndex(), 1);
    EXPECT_EQ(rig.core.PlayState(), StatePlaying);
    EXPECT_EQ(rig.window.mode, "playing");
    EXPECT_EQ(rig.window.openPath, "/videos/v1.avi");
}

TEST(PlaybackCoreEnd, DelayStartsTheTimerAndTheLastVideoStaysStoppedAtItsEnd) {
    CoreRig rig(3);
    rig.core.SetDelay(2);
    StartPlaying(rig);
    for (int next = 1; next <= 2; ++next) {
        rig.EndVideo();
        // The delay is given in seconds and the timer in milliseconds: 2 becomes 2000.
        EXPECT_EQ(rig.host.delayTimer, 2000);
        EXPECT_EQ(rig.core.CurrentIndex(), next - 1) << "nothing moves before the delay";
        rig.core.OnDelayTimer();
        rig.DeliverAll();
        EXPECT_EQ(rig.host.delayTimer, 0);
        EXPECT_EQ(rig.core.CurrentIndex(), next);
        EXPECT_EQ(rig.window.mode, "playing");
    }
    // Nothing follows the third video and neither repeat nor exit is set, so no timer starts and
    // the picture stays at its last position.
    rig.EndVideo();
    EXPECT_EQ(rig.host.delayTimer, 0);
    EXPECT_EQ(rig.core.CurrentIndex(), 2);
    EXPECT_EQ(rig.core.PlayState(), StateStopped);
    EXPECT_EQ(rig.window.position, rig.window.length);
    EXPECT_EQ(rig.host.closes, 0);
}

// "-d -5" gives a delay of -5: no time to wait, the next video follows at once (never a timer
// that cannot start and so stops the list).
TEST(PlaybackCoreEnd, ANegativeDelayGoesOnAtOnce) {
    CoreRig rig(2);
    // Goes through the real option parser to show that -5 is taken as the value of -d and not as
    // another switch.
    rig.core.SetDelay(ParsePlayerOptions({"list.txt", "-d", "-5"}).delay);
    ASSERT_EQ(rig.core.Delay(), -5);
    StartPlaying(rig);
    rig.EndVideo();
    EXPECT_EQ(rig.host.delayTimer, 0);
    EXPECT_EQ(rig.core.CurrentIndex(), 1);
    EXPECT_EQ(rig.window.mode, "playing");
}

TEST(PlaybackCoreEnd, AVeryLongDelayWaitsTheLongestTheTimerHolds) {
    CoreRig rig(2);
    rig.core.SetDelay(3000000); // 3e9 ms does not fit an int
    StartPlaying(rig);
    rig.EndVideo();
    // The product is cut to the largest int, 2147483647 ms. Wrapped to 32 bits it would be
    // negative, and the list would not wait as asked.
    EXPECT_EQ(rig.host.delayTimer, std::numeric_limits<int>::max());
    EXPECT_EQ(rig.core.CurrentIndex(), 0);
}

TEST(PlaybackCoreEnd, ExitAfterCountPlaysTheListThatManyTimesThenCloses) {
    struct Case {
        int playCount;
        int endsBeforeClose; // 0: never closes within the ends tried
    };
    // With a count of 2 the first end starts the list again and the second closes it. A count of 0
    // sets no limit.
    const Case cases[] = {{2, 2}, {1, 1}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playCount);
        CoreRig rig(1);
        rig.core.SetExitAfterCount(true);
        rig.core.SetPlayCount(c.playCount);
        StartPlaying(rig);
        int ends = 0;
        // The bound of six ends keeps the unlimited case from looping forever.
        while (rig.host.closes == 0 && ends < 6) {
            rig.EndVideo();
            ++ends;
            if (rig.host.closes == 0) {
                EXPECT_EQ(rig.window.mode, "playing") << "the list starts again";
            }
        }
        if (c.endsBeforeClose == 0) {
            EXPECT_EQ(rig.host.closes, 0);
        } else {
            EXPECT_EQ(ends, c.endsBeforeClose);
            EXPECT_EQ(rig.host.closes, 1);
        }
    }
}

TEST(PlaybackCoreEnd, ExitAfterCountWithSeveralVideosGoesBackToTheFirst) {
    CoreRig rig(2);
    rig.core.SetExitAfterCount(true);
    rig.core.SetPlayCount(2);
    StartPlaying(rig);
    rig.EndVideo();
    rig.EndVideo();
    EXPECT_EQ(rig.core.CurrentIndex(), 0);
    EXPECT_EQ(rig.window.mode, "playing");
    EXPECT_EQ(rig.host.closes, 0);
    // The count is of passes through the list, not of videos: two videos played twice make four
    // ends, and the close comes only at the fourth.
    rig.EndVideo();
    rig.EndVideo();
    EXPECT_EQ(rig.host.closes, 1);
}

TEST(PlaybackCoreEnd, RepeatStartsTheOnlyVideoAgainFromItsBeginning) {
    CoreRig rig(1);
    rig.core.SetRepeat(true);
    StartPlaying(rig);
    for (int pass = 0; pass < 3; ++pass) {
        // Cleared on each pass so that the PlayFrom found below belongs to this restart and not to
        // an earlier one.
        rig.window.calls.clear();
        rig.EndVideo();
        EXPECT_EQ(rig.core.PlayState(), StatePlaying);
        EXPECT_EQ(rig.window.mode, "playing");
        EXPECT_EQ(rig.window.position, 0);
        EXPECT_TRUE(rig.window.calls.contains("PlayFrom 0"))
            << rig.window.calls.join(", ").toStdString();
    }
}

TEST(PlaybackCoreEnd, RepeatWithSeveralVideosSelectsTheFirstAgain) {
    CoreRig rig(2);
    rig.core.SetRepeat(true);
    StartPlaying(rig);
    rig.EndVideo();
    rig.EndVideo();
    EXPECT_EQ(rig.core.CurrentIndex(), 0);
    EXPECT_EQ(rig.window.openPath, "/videos/v0.avi");
    EXPECT_EQ(rig.core.PlayState(), StatePlaying);
}

TEST(PlaybackCoreEnd, PausedVideoFoundStoppedAtItsEndGoesOnToTheNext) {
    CoreRig rig(2);
    StartPlaying(rig);
    rig.core.Pause();
    rig.DeliverAll();
    // The core still counts as paused here. A stopped window at the end position is taken as the
    // end of the video all the same, so the show does not hang on a pause.
    rig.window.RunToEnd();
    rig.DeliverAll();
    EXPECT_EQ(rig.core.CurrentIndex(), 1);
    EXPECT_EQ(rig.window.mode, "playing");
}

TEST(PlaybackCoreEnd, ModeChangesThatAreNotAnEndChangeNothing) {
    struct Case {
        const char* name;
        int playState;
        const char* mode;
        qint64 position;
        // Expectations.
        int playStateAfter;
        bool playCalled;
    };
    // Only a stopped mode at the very end counts as an end. The mode text is compared without
    // regard to case, and a window found stopped at 0 while the core is playing is started again.
    const Case cases[] = {
        {"stopped part-way by the user", StatePlaying, "stopped", 4000, StatePlaying, false},
        {"playing at the end", StatePlaying, "playing", 10000, StatePlaying, false},
        {"mode text in capitals, at 0 while playing", StatePlaying, "STOPPED", 0, StatePlaying,
         true},
        {"paused and moved back to the start", StatePaused, "stopped", 0, StatePaused, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoreRig rig(2);
        // With repeat on, a false end would restart something and show up in the calls, so the
        // quiet cases prove more.
        rig.core.SetRepeat(true);
        rig.host.SelectTrack(0);
        rig.DeliverAll();
        rig.PutInState(c.playState);
        // Mode and position are set directly, which leaves no notification pending; the handler is
        // then called by hand with exactly this combination.
        rig.window.mode = QString::fromLatin1(c.mode);
        rig.window.position = c.position;
        rig.window.calls.clear();
        rig.core.OnNotifyMode();
        EXPECT_EQ(rig.core.PlayState(), c.playStateAfter);
        EXPECT_EQ(rig.core.CurrentIndex(), 0);
        // Either call counts as starting to play, because Play uses PlayFrom 0 at the end of a
        // video and PlayTo its length elsewhere.
        EXPECT_EQ(rig.window.calls.contains("PlayTo 10000") ||
                      rig.window.calls.contains("PlayFrom 0"),
                  c.playCalled)
            << rig.window.calls.join(", ").toStdString();
    }
}

TEST(PlaybackCoreEnd, StoppedAtTheEndWhileStoppedGoesBackToTheStart) {
    CoreRig rig(2);
    rig.host.SelectTrack(0);
    rig.DeliverAll();
    // While the core is stopped, the end position is not the end of a showing, so the video is
    // rewound and the next one is not opened.
    rig.window.position = rig.window.length;
    rig.core.OnNotifyMode();
    EXPECT_EQ(rig.window.position, 0);
    EXPECT_EQ(rig.core.CurrentIndex(), 0);
}

struct SeekCase {
    const char* name;
    int playState;
    qint64 position;
    qint64 length;
    bool forward;
    QStringList expected; // the window calls, in order
};

TEST(PlaybackCoreSeek, RewindAndForwardStepByATwentieth) {
    // The step is 5 % of the length in whole milliseconds, 5000 for 100000. From 3000 a rewind
    // would reach -2000 and becomes SeekToStart, while from 5000 it reaches exactly 0 and stays a
    // plain Seek. After the move a playing video goes on from the new position; otherwise it is
    // left paused.
    const SeekCase cases[] = {
        {"rewind at 3 s seeks to the start",
         StateStopped,
         3000,
         100000,
         false,
         {"Pause", "SeekToStart"}},
        {"rewind at 50 s while playing",
         StatePlaying,
         50000,
         100000,
         false,
         {"Pause", "Seek 45000", "PlayFrom 45000"}},
        {"rewind exactly to 0 is not below the start",
         StatePaused,
         5000,
         100000,
         false,
         {"Pause", "Seek 0"}},
        {"forward at 97 s seeks to the end",
         StatePaused,
         97000,
         100000,
         true,
         {"SeekToEnd", "Pause"}},
        {"forward at 50 s while playing",
         StatePlaying,
         50000,
         100000,
         true,
         {"Seek 55000", "PlayFrom 55000"}},
        {"forward while playing in the last twentieth ends the video",
         StatePlaying,
         97000,
         100000,
         true,
         {"SeekToEnd", "PlayFrom 100000"}},
        {"step truncated: 5 % of 1999 ms is 99 ms",
         StateStopped,
         1000,
         1999,
         true,
         {"Seek 1099", "Pause"}},
    };
    for (const SeekCase& c : cases) {
        SCOPED_TRACE(c.name);
        CoreRig rig(1, c.length);
        rig.host.SelectTrack(0);
        rig.DeliverAll();
        rig.PutInState(c.playState);
        rig.window.mode = c.playState == StatePlaying ? "playing" : "stopped";
        rig.window.position = c.position;
        // Drops the calls made while preparing the state. The lists are compared whole, so an
        // extra call or a changed order fails as well.
        rig.window.calls.clear();
        if (c.forward) {
            rig.core.Forward();
        } else {
            rig.core.Rewind();
        }
        EXPECT_EQ(rig.window.calls, c.expected) << rig.window.calls.join(", ").toStdString();
    }
}

TEST(PlaybackCoreSeek, ForwardInTheLastTwentiethWhilePlayingEndsTheVideo) {
    CoreRig rig(2, 100000);
    StartPlaying(rig);
    rig.window.position = 97000;
    // 97000 + 5000 passes the length, so the video plays from its last position and stops there at
    // once. The notification then moves the list on like a natural end.
    rig.core.Forward();
    rig.DeliverAll();
    EXPECT_EQ(rig.core.CurrentIndex(), 1);
}

TEST(PlaybackCoreSeek, SeekToPercentKeepsThePlayState) {
    CoreRig rig(1, 7000);
    rig.host.SelectTrack(0);
    rig.DeliverAll();
    rig.window.calls.clear();
    // The target is length * percent / 100: 7000 * 50 / 100 = 3500, and below 7000 * 33 / 100 =
    // 2310.
    rig.core.SeekToPercent(50);
    EXPECT_EQ(rig.window.calls, QStringList({"Seek 3500", "Pause"}));
    rig.PutInState(StatePlaying);
    rig.window.calls.clear();
    rig.core.SeekToPercent(33);
    EXPECT_EQ(rig.window.calls, QStringList({"Seek 2310", "PlayFrom 2310"}));
}

TEST(PlaybackCorePlay, PlayAtTheEndStartsFromTheBeginningAndNeedsAnOpenFile) {
    CoreRig rig(1, 5000);
    rig.core.Play();
    EXPECT_EQ(rig.core.PlayState(), StateStopped) << "no video opened yet";
    EXPECT_TRUE(rig.window.calls.isEmpty());
    rig.host.SelectTrack(0);
    rig.window.position = 5000;
    rig.window.calls.clear();
    // Positioned at the end there is nothing left to play, so Play goes back to 0. From 1000 it
    // only names the end, 5000, and continues where it stands.
    rig.core.Play();
    EXPECT_EQ(rig.window.calls, QStringList({"PlayFrom 0"}));
    rig.window.position = 1000;
    rig.window.calls.clear();
    rig.core.Play();
    EXPECT_EQ(rig.window.calls, QStringList({"PlayTo 5000"}));
}

TEST(PlaybackCoreOpen, OpeningLeavesTheVideoStoppedAtItsStartWithTheDeviceVolume) {
    CoreRig rig(2);
    rig.host.SelectTrack(0);
    rig.core.Play();
    rig.window.position = 4000;
    // A leftover from the previous video. The slider must take its range from the newly opened
    // device, 1000, and not from this value.
    rig.window.volume = 800;
    rig.window.calls.clear();
    ASSERT_TRUE(rig.core.OpenVideo(1));
    EXPECT_EQ(rig.core.PlayState(), StateStopped);
    EXPECT_EQ(rig.window.position, 0);
    EXPECT_EQ(rig.host.sliderMaximum, 1000) << "a newly opened device reports its maximum";
    EXPECT_EQ(rig.host.sliderPosition, 1000);
    EXPECT_TRUE(rig.core.IsFileOpen());
    EXPECT_EQ(rig.core.NativeSize(), QSize(320, 240));
}

TEST(PlaybackCoreOpen, FailuresLeaveTheFileOpenFlagAndFallBackToTheFirstVideo) {
    CoreRig rig(3);
    // Both indexes lie just outside the valid range of 0 to 2 and must be refused before a path is
    // looked up.
    EXPECT_FALSE(rig.core.OpenVideo(-1));
    EXPECT_FALSE(rig.core.OpenVideo(3));
    rig.window.lengths.remove("/videos/v2.avi");
    EXPECT_FALSE(rig.core.OpenVideo(2));
    EXPECT_FALSE(rig.core.IsFileOpen());

    // A selection that cannot be opened opens the first video; a double click does not play.
    rig.host.selected = 0;
    rig.host.SelectTrack(2);
    EXPECT_EQ(rig.window.openPath, "/videos/v0.avi");
    EXPECT_EQ(rig.core.CurrentIndex(), 0);
    // The fallback opens the first video, but playing is reserved for the video that was clicked;
    // otherwise a double click would start a different recording.
    rig.core.OnTrackDoubleClicked(2);
    EXPECT_EQ(rig.window.openPath, "/videos/v0.avi");
    EXPECT_EQ(rig.core.PlayState(), StateStopped);
    rig.core.OnTrackDoubleClicked(1);
    EXPECT_EQ(rig.window.openPath, "/videos/v1.avi");
    EXPECT_EQ(rig.core.PlayState(), StatePlaying);
}

TEST(PlaybackCoreOpen, VideosNotOnDiskAreExtractedOnceFromThePackage) {
    CoreRig rig(3);
    rig.core.SetPackagePath("/tmp/show");
    // Only entry 2 can be extracted; entry 1 fails with the plain Failed outcome.
    rig.host.extractable = {2};
    EXPECT_TRUE(rig.core.OpenVideo(0)) << "the runner extracted the first video";
    EXPECT_TRUE(rig.host.extractions.isEmpty());
    EXPECT_FALSE(rig.core.OpenVideo(1));
    EXPECT_EQ(rig.core.CurrentIndex(), 0) << "a failed extraction changes nothing";
    EXPECT_TRUE(rig.core.OpenVideo(2));
    EXPECT_TRUE(rig.core.OpenVideo(2));
    // The attempts are listed, failed ones included. Entry 2 appears once although it was opened
    // twice, because a successful extraction is remembered.
    EXPECT_EQ(rig.host.extractions, QList<int>({1, 2}));
    // A failed (or cancelled) extraction is tried again the next time.
    EXPECT_FALSE(rig.core.OpenVideo(1));
    EXPECT_EQ(rig.host.extractions, QList<int>({1, 2, 1}));
}

TEST(PlaybackCoreOpen, NothingIsExtractedWhenAllAreOnDiskOrThereIsNoPackage) {
    for (const bool allExtracted : {true, false}) {
        CoreRig rig(3);
        rig.core.SetAllExtracted(allExtracted);
        // Each pass leaves one condition in place: first a package whose files are all on disk,
        // then files not marked as extracted but no package to take them from.
        rig.core.SetPackagePath(allExtracted ? "/tmp/show" : "");
        EXPECT_TRUE(rig.core.OpenVideo(2));
        EXPECT_TRUE(rig.host.extractions.isEmpty());
    }
}

TEST(PlaybackCoreControls, SelectingByHandStopsTheDelayTimer) {
    CoreRig rig(3);
    rig.core.SetDelay(5);
    StartPlaying(rig);
    rig.EndVideo();
    ASSERT_EQ(rig.host.delayTimer, 5000);
    // Track 1 was due after the delay. If the timer kept running, it would later move the list
    // away from the track chosen here.
    rig.host.SelectTrack(2);
    EXPECT_EQ(rig.host.delayTimer, 0);
    EXPECT_EQ(rig.core.CurrentIndex(), 2);
}

TEST(PlaybackCoreControls, PreviousAndNextOnlyWithinTheList) {
    CoreRig one(1);
    one.host.SelectTrack(0);
    one.core.NextTrack();
    one.core.PreviousTrack();
    EXPECT_EQ(one.host.selected, 0);

    CoreRig rig(3);
    rig.host.SelectTrack(0);
    rig.core.PreviousTrack();
    EXPECT_EQ(rig.host.selected, 0);
    rig.core.NextTrack();
    rig.core.NextTrack();
    // One step more than the list allows: the selection goes 0, 1, 2 and then stays.
    rig.core.NextTrack();
    EXPECT_EQ(rig.host.selected, 2);
    EXPECT_EQ(rig.core.PlayState(), StateStopped) << "a track so opened is stopped";
    rig.core.PreviousTrack();
    EXPECT_EQ(rig.core.CurrentIndex(), 1);
}

TEST(PlaybackCoreControls, MuteSilencesAndReleaseRestoresTheSliderVolume) {
    CoreRig rig(2);
    rig.host.SelectTrack(0);
    rig.host.sliderPosition = 640;
    // The core reads the state of the mute control from the host, so the test sets it before each
    // ToggleMute, as a click would.
    rig.host.muteChecked = true;
    rig.core.ToggleMute();
    EXPECT_TRUE(rig.host.shownMuted);
    EXPECT_EQ(rig.window.volume, 0);
    // A video opened while muted stays silent.
    rig.host.SelectTrack(1);
    EXPECT_EQ(rig.window.volume, 0);
    // Opening a video can move the slider, so the position to be restored is set again.
    rig.host.sliderPosition = 640;
    rig.host.muteChecked = false;
    rig.core.ToggleMute();
    EXPECT_FALSE(rig.host.shownMuted);
    EXPECT_EQ(rig.window.volume, 640);
}

TEST(PlaybackCoreControls, ZoomKeepsThePictureAndLaysOutAgain) {
    CoreRig rig(1);
    StartPlaying(rig);
    rig.window.position = 2500;
    rig.window.calls.clear();
    // Opening the video has already caused layouts, so the test counts from here.
    const int layouts = rig.host.layouts;
    rig.core.SetZoom(150);
    EXPECT_EQ(rig.core.Zoom(), 150);
    EXPECT_EQ(rig.window.calls, QStringList({"Seek 2500", "PlayFrom 2500"}));
    EXPECT_EQ(rig.host.layouts, layouts + 1);
}

TEST(PlaybackCorePosition, NotificationSetsTheSliderAndTheTimeDisplay) {
    struct Case {
        qint64 position;
        qint64 length;
        int percent;
        const char* text;
    };
    // The percentage is truncated: 7507000 of 7800000 is 96.2 and gives 96, 999 of 2000 gives 49.
    // Minutes run on past 59 instead of turning into hours. A length of 0 must give 0 and not a
    // division by zero.
    const Case cases[] = {
        {7507000, 7800000, 96, "125 : 07 / 130 : 00"},
        {0, 0, 0, "00 : 00 / 00 : 00"},
        {999, 2000, 49, "00 : 00 / 00 : 02"},
        {61000, 61000, 100, "01 : 01 / 01 : 01"},
    };
    for (const Case& c : cases) {
        CoreRig rig(1, c.length);
        rig.window.position = c.position;
        rig.window.length = c.length;
        rig.core.OnNotifyPos();
        EXPECT_EQ(rig.host.positionSlider, c.percent) << c.text;
        EXPECT_EQ(rig.host.timeText, QString::fromLatin1(c.text));
    }
}

TEST(PlaybackCoreLoadFile, EntryIndexCountsFromTheEndOfTheList) {
    struct Case {
        int count, index, entry;
    };
    // The entry is count - 1 - index, so 3 - 1 - 0 = 2. An index past the end, as in the last case
    // with 2 - 1 - 3 = -2, still gives a positive 2.
    const Case cases[] = {{3, 2, 0}, {3, 0, 2}, {3, 1, 1}, {1, 0, 0}, {2, 3, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(LoadFileEntryIndex(c.count, c.index), c.entry) << c.count << " " << c.index;
    }
}

} // namespace

namespace {

// A show over a list with recordings that cannot be opened: what plays after each end, what is
// named, and where the highlight stands.
struct SkipCase {
    const char* name;
    int count;
    QList<int> unreadable;
    bool exitAfterCount;
    int playCount;
    bool repeat;
    int ends;
    // Holds one value more than there are ends, because the first is taken right after the start.
    QList<int> played; // the video playing after the start and after each end; -1: none
    QList<QPair<int, bool>> reported;
    int closes;
};

TEST(PlaybackCoreSkip, RecordingsThatCannotBeOpenedAreNamedOnceAndSkipped) {
    // In the first case the end of video 0 makes the core try 1 and 2, name both and play 3; after
    // 4 the single pass is over and the player closes. In the second, the same two are passed over
    // silently in the second round, so the reports do not grow.
    const SkipCase cases[] = {
        {"the review's list: good, cut, garbage, good, good, one pass",
         5,
         {1, 2},
         true,
         1,
         false,
         3,
         {0, 3, 4, -1},
         {{1, false}, {2, false}},
         1},
        {"two passes do not try the bad ones again",
         5,
         {1, 2},
         true,
         2,
         false,
         6,
         {0, 3, 4, 0, 3, 4, -1},
         {{1, false}, {2, false}},
         1},
        {"the first one is bad", 3, {0}, false, 0, false, 2, {1, 2, -1}, {{0, false}}, 0},
        {"the last one is bad: the show stops after the one before",
         3,
         {2},
         false,
         0,
         false,
         2,
         {0, 1, -1},
         {{2, false}},
         0},
        {"repeat starts again at the first playable one",
         3,
         {0, 2},
         false,
         0,
         true,
         2,
         {1, 1, 1},
         {{0, false}, {2, false}},
         0},
    };
    for (const SkipCase& c : cases) {
        SCOPED_TRACE(c.name);
        CoreRig rig(c.count);
        for (int bad : c.unreadable) {
            // A path missing from the fake's table fails to open, which stands for a cut or
            // unreadable recording.
            rig.window.lengths.remove(QStringLiteral("/videos/v%1.avi").arg(bad));
        }
        rig.core.SetExitAfterCount(c.exitAfterCount);
        rig.core.SetPlayCount(c.playCount);
        rig.core.SetRepeat(c.repeat);
        StartPlaying(rig);
        QList<int> played;
        auto playing = [&rig] {
            return rig.core.PlayState() == StatePlaying ? rig.core.CurrentIndex() : -1;
        };
        played << playing();
        // Skipping moves the selection too; a highlight left on a skipped entry would point at
        // something that is not playing.
        EXPECT_EQ(rig.host.selected, rig.core.CurrentIndex()) << "the highlight shows it";
        for (int end = 0; end < c.ends; ++end) {
            rig.EndVideo();
            played << playing();
            EXPECT_EQ(rig.host.selected, rig.core.CurrentIndex()) << "after end " << end;
        }
        EXPECT_EQ(played, c.played);
        EXPECT_EQ(rig.host.reported, c.reported);
        EXPECT_EQ(rig.host.closes, c.closes);
        EXPECT_TRUE(rig.host.nothingPlayable.isEmpty());
    }
}

TEST(PlaybackCoreSkip, AListWithNothingPlayableEndsWithAMessage) {
    for (const bool unattended : {true, false}) {
        SCOPED_TRACE(unattended);
        CoreRig rig(3);
        rig.window.lengths.clear();
        rig.core.SetExitAfterCount(unattended);
        rig.core.SetPlayCount(1);
        StartPlaying(rig);
        // The search started by selecting track 0 tries every entry once and then gives up, so it
        // cannot circle through the list forever.
        EXPECT_EQ(rig.host.reported.size(), 3);
        EXPECT_EQ(rig.host.nothingPlayable, QList<bool>{unattended})
            << "once, and the show ends only when it runs by itself";
        EXPECT_FALSE(rig.core.IsFileOpen());
        EXPECT_EQ(rig.core.PlayState(), StateStopped);
        // Choosing one by hand names it again but says "nothing playable" only once.
        rig.host.SelectTrack(1);
        // Only the chosen entry is named again, 3 + 1 = 4; the others are not reported a second
        // time.
        EXPECT_EQ(rig.host.reported.size(), 4);
        EXPECT_EQ(rig.host.nothingPlayable.size(), 1);
    }
}

TEST(PlaybackCoreSkip, ExtractionOutcomesFromThePackage) {
    // Play-list entries 1 and 2 are still in the package.
    struct Case {
        const char* name;
        ExtractOutcome outcome;
        int opened;           // after selecting 1 by hand
        int reported;         // reports of entry 1
        bool triedAgainLater; // a second selection extracts entry 1 again
    };
    const Case cases[] = {
        {"damaged: named as damaged, the next one opens", ExtractOutcome::Damaged, 2, 1, false},
        {"failed: named, the next one opens", ExtractOutcome::Failed, 2, 1, false},
        {"cancelled: nothing named, the open video stays", ExtractOutcome::Cancelled, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoreRig rig(3);
        rig.core.SetPackagePath("/tmp/show");
        rig.host.extractable = {2};
        // Entry 1 fails in the way the case asks, while entry 2 can be extracted and so is
        // available as the next one.
        rig.host.extractFailures.insert(1, c.outcome);
        rig.host.SelectTrack(0);
        rig.host.SelectTrack(1);
        EXPECT_EQ(rig.core.CurrentIndex(), c.opened);
        EXPECT_EQ(rig.host.selected, c.opened) << "the highlight shows what is open";
        EXPECT_EQ(rig.host.reported.count({1, c.outcome == ExtractOutcome::Damaged}), c.reported);
        // Moving away and back selects entry 1 a second time. A damaged or failed entry is
        // remembered as bad and skipped without another extraction, unlike with direct OpenVideo
        // calls, while a cancelled one gets a new chance.
        rig.host.SelectTrack(0);
        rig.host.SelectTrack(1);
        EXPECT_EQ(rig.host.extractions.count(1), c.triedAgainLater ? 2 : 1);
    }
}

TEST(PlaybackCoreSkip, AfterADelayABadRecordingIsSkippedToo) {
    CoreRig rig(3);
    rig.window.lengths.remove("/videos/v1.avi");
    rig.core.SetDelay(2);
    StartPlaying(rig);
    rig.EndVideo();
    EXPECT_EQ(rig.host.delayTimer, 2000);
    // The bad entry is discovered only when the delay is over. The skip to track 2 then follows at
    // once, without a second delay.
    rig.core.OnDelayTimer();
    rig.DeliverAll();
    EXPECT_EQ(rig.core.CurrentIndex(), 2);
    EXPECT_EQ(rig.host.selected, 2);
    EXPECT_EQ(rig.window.mode, "playing");
}

} // namespace

namespace {

// The runner extracts the later recordings while the first plays: one still under NAME.part is
// waited for, with the highlight on it, and played once it is whole; NAME.damaged beside one
// says that it will never come.
TEST(PlaybackCoreWait, ARecordingStillBeingExtractedIsWaitedForThenPlayed) {
    QTemporaryDir dir;
    CoreRig rig(3);
    QStringList playList;
    for (int i = 0; i < 3; ++i) {
        playList << dir.filePath(QStringLiteral("v%1.avi").arg(i));
        // The fake could open all three paths from the start, so any waiting below comes from the
        // files on disk.
        rig.window.lengths.insert(playList.last(), 10000);
    }
    rig.core.SetPlayList(playList);
    // An ASSERT inside the lambda leaves only the lambda, not the test. The file is closed on
    // return and stays empty, as only its name matters here.
    auto touch = [&](const QString& name) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    touch("v0.avi");
    touch("v1.avi.part");
    touch("v2.avi.part");
    StartPlaying(rig);
    rig.EndVideo();
    EXPECT_EQ(rig.host.waitingFor, 1);
    EXPECT_EQ(rig.host.selected, 1) << "the highlight on what comes next";
    EXPECT_EQ(rig.core.CurrentIndex(), 0);
    rig.core.OnWaitTick();
    EXPECT_EQ(rig.host.waitingFor, 1) << "still being extracted";
    EXPECT_TRUE(rig.host.reported.isEmpty());

    // The rename is the signal that the recording is whole: the final name appears and the part
    // file goes in one step.
    ASSERT_TRUE(QFile::rename(dir.filePath("v1.avi.part"), dir.filePath("v1.avi")));
    rig.core.OnWaitTick();
    rig.DeliverAll();
    EXPECT_EQ(rig.host.waitingFor, -1);
    EXPECT_EQ(rig.core.CurrentIndex(), 1);
    EXPECT_EQ(rig.window.mode, "playing");

    // The last one turns out damaged while it is waited for: named, and the show ends.
    rig.EndVideo();
    EXPECT_EQ(rig.host.waitingFor, 2);
    // The marker is created before the part file is removed, so at no moment are both missing.
    touch("v2.avi.damaged");
    ASSERT_TRUE(QFile::remove(dir.filePath("v2.avi.part")));
    rig.core.OnWaitTick();
    rig.DeliverAll();
    // The true flag says damaged, as opposed to a recording that merely could not be opened. Only
    // entry 2 is named; the waiting itself reported nothing.
    EXPECT_EQ(rig.host.reported, (QList<QPair<int, bool>>{{2, true}}));
    EXPECT_EQ(rig.core.PlayState(), StateStopped);
    EXPECT_EQ(rig.host.selected, 1) << "the highlight back on the last one played";
}

// Autoplay asked while the first recording is still on its way plays it when it comes.
TEST(PlaybackCoreWait, PlayWhileWaitingPlaysOnArrival) {
    QTemporaryDir dir;
    CoreRig rig(1);
    const QString path = dir.filePath("v0.avi");
    rig.window.lengths.insert(path, 10000);
    rig.core.SetPlayList({path});
    QFile part(path + ".part");
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    part.close();
    // Play finds no open video here, but because a recording is being waited for the request is
    // kept, not dropped, and carried out on arrival.
    StartPlaying(rig);
    EXPECT_EQ(rig.host.waitingFor, 0);
    EXPECT_FALSE(rig.core.IsFileOpen());
    ASSERT_TRUE(QFile::rename(path + ".part", path));
    rig.core.OnWaitTick();
    rig.DeliverAll();
    EXPECT_EQ(rig.window.mode, "playing");
}

} // namespace
