/*
 * Decides which playlist entry is open and drives the video window, leaving everything visible to
 * the host interface. TryOpen tests and opens one entry; OpenPlayable walks the list with it,
 * remembers entries that failed and returns an index, -1 or kWaiting. In the waiting case
 * OnWaitTick resumes the walk once the recording is complete, and m_playWhenReady records whether
 * it should then play. OnNotifyMode recognizes the end of a video and moves on to the next entry
 * or to ListEnded, which handles play counts and repetition.
 */
#include "CPlaybackCore.h"

#include "PackageFormat.h"
#include "PlayerLog.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

QString WithSuffix(const QString& path, std::string_view suffix) {
    return path + QString::fromLatin1(suffix.data(), static_cast<qsizetype>(suffix.size()));
}

// The runner writes a recording under a temporary name and renames it once it is whole.
bool IsStillExtracted(const QString& path) {
    // The empty path is excluded because the suffix alone would otherwise be looked up as a file.
    // If neither the final nor the temporary file exists, this is false and the entry is not
    // waited for.
    return !path.isEmpty() && !QFileInfo::exists(path) &&
           QFileInfo::exists(WithSuffix(path, kPartSuffix));
}

} // namespace

Q_LOGGING_CATEGORY(lcPlayer, "vidora.player", QtWarningMsg)

CPlaybackCore::CPlaybackCore(IVideoWindow& window, IPlaybackHost& host,
                             FrameSizeReader readFrameSize)
    : m_window(window), m_host(host), m_readFrameSize(std::move(readFrameSize)) {
    m_window.SetOwner(this);
    m_window.SetTimers(50, 50);
}

CPlaybackCore::~CPlaybackCore() {
    // The window is detached first, so closing it cannot call back into a core that is being
    // destroyed.
    m_window.SetOwner(nullptr);
    m_window.Close();
}

bool CPlaybackCore::OpenVideo(int index) {
    return TryOpen(index) == OpenResult::Opened;
}

CPlaybackCore::OpenResult CPlaybackCore::TryOpen(int index) {
    if (index < 0 || index >= Count()) {
        return OpenResult::Unplayable;
    }
    // Without a package there is nothing to extract from: the videos are on disk as listed.
    if (!m_extracted.contains(index) && !m_allExtracted && !m_packagePath.isEmpty()) {
        switch (m_host.ExtractVideo(index)) {
        case ExtractOutcome::Extracted:
            // Remembered for the lifetime of the core, so going back to this entry does not
            // extract it again.
            m_extracted.append(index);
            break;
        case ExtractOutcome::Damaged:
            return OpenResult::Damaged;
        case ExtractOutcome::Cancelled:
            return OpenResult::Cancelled;
        case ExtractOutcome::Failed:
            return OpenResult::Unplayable;
        }
    }
    const QString& path = m_playList.at(index);
    // The runner leaves this mark beside a recording whose stream it found damaged.
    if (QFileInfo::exists(WithSuffix(path, kDamagedSuffix))) {
        return OpenResult::Damaged;
    }
    // Asked after the damage mark: in the other order a recording that has both the mark and a
    // temporary file would be waited for.
    if (IsStillExtracted(path)) {
        return OpenResult::Pending;
    }
    QSize native;
    if (!m_readFrameSize(path, native)) {
        return OpenResult::Unplayable;
    }
    if (m_window.Open(path) != 0) {
        return OpenResult::Unplayable;
    }
    // Set only after the window has opened the file; after a failed attempt index and size still
    // describe the previous video.
    m_currentIndex = index;
    m_native = native;
    m_host.LayoutVideo();
    m_window.SetTimeFormatMs();
    m_window.SeekToStart();
    // The new video is left stopped at its start whatever the previous one was doing; a caller
    // that wants it to run calls Play afterwards.
    Stop();
    // The slider gets the real volume before muting sets the window to 0, because ToggleMute later
    // takes the volume to restore from the slider.
    const int volume = m_window.GetVolume();
    m_host.SetVolumeSlider(volume, volume);
    if (m_host.IsMuteChecked()) {
        m_window.SetVolume(0);
    }
    m_fileOpen = true;
    qCInfo(lcPlayer, "opened %d %s", index, qPrintable(path));
    return OpenResult::Opened;
}

// Opens the first entry from index onwards that can be played. With 5 entries and index 3 it tries
// 3, 4, 0, 1, 2 when wrapping and 3, 4 otherwise. It returns the opened index, kWaiting if an
// entry is still being written, or -1 if nothing opened or the user cancelled.
int CPlaybackCore::OpenPlayable(int index, bool wrap, bool byHand) {
    const int count = Count();
    if (index < 0 || count == 0) {
        return -1;
    }
    // A new request replaces an older wait and also clears m_playWhenReady, so callers set that
    // flag after this call, not before.
    StopWaiting();
    for (int step = 0; step < count; ++step) {
        int j = index + step;
        if (j >= count) {
            if (!wrap) {
                break;
            }
            j -= count;
        }
        if (const auto known = m_unplayable.constFind(j); known != m_unplayable.cend()) {
            // Chosen by hand: say again why it does not play; never tried again.
            if (step == 0 && byHand) {
                m_host.ReportUnplayable(j, known.value());
            }
            continue;
        }
        const OpenResult result = TryOpen(j);
        if (result == OpenResult::Opened) {
            m_host.ShowTrack(j);
            return j;
        }
        // A cancelled entry is not recorded as unplayable and can be tried again; the walk ends
        // instead of offering the next extraction.
        if (result == OpenResult::Cancelled) {
            return -1;
        }
        if (result == OpenResult::Pending) {
            m_waitingFor = j;
            m_host.ShowTrack(j);
            m_host.WaitForRecording(j);
            return kWaiting;
        }
        const bool damaged = result == OpenResult::Damaged;
        // The stored value says whether the entry was damaged, so the same reason can be given
        // again when it is chosen by hand.
        m_unplayable.insert(j, damaged);
        qCWarning(lcPlayer, "cannot play %d %s", j, qPrintable(m_playList.at(j)));
        m_host.ReportUnplayable(j, damaged);
    }
    // Reaching the end of the walk is not enough: without wrapping, entries before the starting
    // index may still be playable.
    if (m_unplayable.size() == count) {
        NothingPlayable();
    }
    return -1;
}

void CPlaybackCore::StopWaiting() {
    if (m_waitingFor >= 0) {
        m_waitingFor = -1;
        m_playWhenReady = false;
        m_host.StopWaiting();
    }
}

void CPlaybackCore::OnWaitTick() {
    // The wait is over when the temporary file has been renamed and also when it has disappeared;
    // OpenPlayable then finds out which.
    if (m_waitingFor < 0 || IsStillExtracted(m_playList.value(m_waitingFor))) {
        return;
    }
    const int index = m_waitingFor;
    // Copied first, because StopWaiting clears the flag.
    const bool play = m_playWhenReady;
    StopWaiting();
    const int opened = OpenPlayable(index, false, false);
    if (opened >= 0) {
        if (play) {
            Play();
        }
    } else if (opened == kWaiting) {
        // The walk has met another unfinished recording, so the wish to play is carried over to
        // the new wait.
        m_playWhenReady = play;
    } else {
        // The highlight had moved to the awaited entry and goes back to the video that is still
        // open.
        if (m_fileOpen) {
            m_host.ShowTrack(m_currentIndex);
        }
        if (play) {
            ListEnded();
        }
    }
}

// Entries not tried yet count as playable, so a true result is no promise that one will open.
bool CPlaybackCore::AnyPlayableAfter(int index) const {
    for (int j = index + 1; j < Count(); ++j) {
        if (!m_unplayable.contains(j)) {
            return true;
        }
    }
    return false;
}

void CPlaybackCore::NothingPlayable() {
    // Closing and reporting happen once, however often the list is walked again.
    if (m_nothingPlayable) {
        return;
    }
    m_nothingPlayable = true;
    m_host.StopDelayTimer();
    // The state changes before the window closes, so a mode change reported meanwhile is not taken
    // for the end of a playing video.
    m_playState = StateStopped;
    m_fileOpen = false;
    m_window.Close();
    m_host.ReportNothingPlayable(m_exitAfterCount);
}

// Starts the list again from its first entry not known to be unplayable. True means that it plays
// or will play as soon as an awaited recording is ready; false means that nothing could be opened.
bool CPlaybackCore::RestartList() {
    int first = 0;
    while (first < Count() && m_unplayable.contains(first)) {
        ++first;
    }
    if (first == m_currentIndex && m_fileOpen) {
        // Already open: Play starts it again from its beginning.
        m_host.ShowTrack(first);
    } else {
        const int opened = OpenPlayable(first, false, false);
        if (opened == kWaiting) {
            m_playWhenReady = true;
            return true;
        }
        if (opened < 0) {
            return false;
        }
    }
    Play();
    return true;
}

void CPlaybackCore::Play() {
    if (m_waitingFor >= 0) {
        m_playWhenReady = true; // as soon as it is there
        return;
    }
    if (!m_fileOpen) {
        return;
    }
    m_playState = StatePlaying;
    // A video standing at its end starts over; otherwise it continues from where it is.
    if (m_window.GetPosition() == m_window.GetLength()) {
        m_window.PlayFrom(0);
    } else {
        m_window.PlayTo(m_window.GetEnd());
    }
}

void CPlaybackCore::Pause() {
    m_playState = StatePaused;
    m_window.Pause();
}

void CPlaybackCore::Stop() {
    // Set before the window stops, so that OnNotifyMode sees a deliberate stop and does not
    // advance to the next entry.
    m_playState = StateStopped;
    m_window.Stop();
    m_window.SeekToStart();
}

// Five percent of the length with the fraction cut off: 90000 ms gives a step of 4500 ms.
static qint64 TwentiethOf(qint64 length) {
    return static_cast<qint64>(static_cast<double>(length) * 0.05);
}

void CPlaybackCore::Rewind() {
    const qint64 position = m_window.GetPosition();
    const qint64 step = TwentiethOf(m_window.GetLength());
    // Pauses the window directly and not through Pause(), so m_playState still tells below whether
    // to resume.
    m_window.Pause();
    // At 3000 ms with a step of 4500 ms the target would be negative, so it goes to the start.
    if (position - step < 0) {
        m_window.SeekToStart();
    } else {
        m_window.Seek(position - step);
    }
    if (m_playState == StatePlaying) {
        m_window.PlayFrom(m_window.GetPosition());
    }
}

void CPlaybackCore::Forward() {
    const qint64 position = m_window.GetPosition();
    const qint64 length = m_window.GetLength();
    const qint64 target = position + TwentiethOf(length);
    if (target > length) {
        m_window.SeekToEnd();
    } else {
        m_window.Seek(target);
    }
    if (m_playState == StatePlaying) {
        // Beyond the end the window ends the video at once, as if it had run to its end.
        m_window.PlayFrom(std::min(target, length));
    } else {
        m_window.Pause();
    }
}

void CPlaybackCore::SeekToPercent(int percent) {
    // For example 25 percent of 90000 ms is 22500 ms.
    const qint64 target =
        static_cast<qint64>(static_cast<double>(m_window.GetLength()) * (percent / 100.0));
    m_window.Seek(target);
    if (m_playState == StatePlaying) {
        m_window.PlayFrom(target);
    } else {
        m_window.Pause();
    }
}

void CPlaybackCore::SetVolume(int volume) {
    m_window.SetVolume(volume);
}

void CPlaybackCore::ToggleMute() {
    // The mute action has already flipped its check mark when this runs, so the mark is the wanted
    // state, not the old one.
    if (m_host.IsMuteChecked()) {
        m_host.ShowMuted(true);
        m_window.SetVolume(0);
    } else {
        m_host.ShowMuted(false);
        // The window's own volume is 0 while muted; the slider still holds the earlier value.
        m_window.SetVolume(m_host.VolumeSliderPosition());
    }
}

void CPlaybackCore::SetZoom(int percent) {
    m_zoom = percent;
    const qint64 position = m_window.GetPosition();
    m_window.Seek(position);
    if (m_playState == StatePlaying) {
        m_window.PlayFrom(position);
    }
    m_host.LayoutVideo();
}

void CPlaybackCore::PreviousTrack() {
    // Does not wrap: on the first entry nothing happens. Only the selection is moved here, the
    // video is not opened in this method.
    if (Count() >= 2 && m_currentIndex > 0) {
        m_host.SelectTrack(m_currentIndex - 1);
    }
}

void CPlaybackCore::NextTrack() {
    if (Count() >= 2 && m_currentIndex < Count() - 1) {
        m_host.SelectTrack(m_currentIndex + 1);
    }
}

void CPlaybackCore::OnDelayTimer() {
    m_host.StopDelayTimer();
    // Does not wrap, so that running off the end reaches ListEnded, where repetition is decided.
    const int opened = OpenPlayable(m_currentIndex + 1, false, false);
    if (opened >= 0) {
        Play();
    } else if (opened == kWaiting) {
        m_playWhenReady = true;
    } else {
        ListEnded();
    }
}

void CPlaybackCore::OnTrackSelected(int index) {
    // A choice by hand overrides the pause before the next video; a timer left running would
    // replace the chosen entry.
    m_host.StopDelayTimer();
    // Compared with -1 exactly: while waiting, the highlight stays on the awaited entry. Opening
    // by selection does not start playback.
    if (OpenPlayable(index, true, true) == -1 && m_fileOpen) {
        // Cancelled, or nothing else opens: the highlight goes back to the open video.
        m_host.ShowTrack(m_currentIndex);
    }
}

void CPlaybackCore::OnTrackDoubleClicked(int index) {
    const int opened = OpenPlayable(index, true, true);
    // If another entry was opened in place of the chosen one, it is shown but not started.
    if (opened == index) {
        Play();
    } else if (opened == kWaiting) {
        m_playWhenReady = true;
    } else if (opened < 0 && m_fileOpen) {
        m_host.ShowTrack(m_currentIndex);
    }
}

void CPlaybackCore::OnNotifyMode() {
    // Other modes need no action; what a stop means is worked out below from the position and the
    // wanted state.
    if (m_window.GetMode().compare(QLatin1String("stopped"), Qt::CaseInsensitive) != 0) {
        return;
    }
    const qint64 position = m_window.GetPosition();
    const qint64 end = m_window.GetEnd();
    if (position != 0 && position != end) {
        return; // stopped by the user part-way
    }
    // Position 0 before a later end means the window stopped at the start although it should be
    // playing, so playback is started again.
    if (end != position && m_playState == StatePlaying) {
        Play();
        return;
    }
    // A video moved to its end while paused counts as ended too.
    if (end == position && (m_playState == StatePlaying || m_playState == StatePaused)) {
        qCInfo(lcPlayer, "ended %d at %lld ms", m_currentIndex, static_cast<long long>(end));
        // Asked before the delay, so the last playable video does not wait for a successor that
        // does not exist. The delay is in seconds: 3 becomes 3000 ms.
        if (AnyPlayableAfter(m_currentIndex)) {
            // A negative delay waits no time at all (a timer cannot run backwards).
            if (m_delay > 0) {
                // A delay beyond what the timer holds waits as long as it can, not overflow.
                m_host.StartDelayTimer(static_cast<int>(std::min<qint64>(
                    static_cast<qint64>(m_delay) * 1000, std::numeric_limits<int>::max())));
                return;
            }
            const int opened = OpenPlayable(m_currentIndex + 1, false, false);
            if (opened >= 0) {
                Play();
                return;
            }
            if (opened == kWaiting) {
                m_playWhenReady = true;
                return;
            }
        }
        ListEnded();
        return;
    }
    if (m_playState == StateStopped) {
        m_window.SeekToStart();
    }
    // Paused and then moved back to the start: the video has not ended, it stays paused there.
}

void CPlaybackCore::ListEnded() {
    if (m_exitAfterCount) {
        // With a play count of 3, the first two ends raise m_playsDone to 1 and 2 and restart the
        // list; the third finds 2 == 3 - 1 and asks the host to close.
        if (m_playsDone == m_playCount - 1) {
            m_host.PostClose();
        } else {
            ++m_playsDone;
            if (RestartList()) {
                return;
            }
        }
    }
    m_playState = StateStopped;
    if (m_repeat && RestartList()) {
        m_window.PlayFrom(0);
        m_playState = StatePlaying;
    }
}

void CPlaybackCore::OnNotifyPos() {
    const qint64 position = m_window.GetPosition();
    const qint64 length = m_window.GetLength();
    m_host.SetPositionSlider(PositionPercent(position, length));
    m_host.SetTimeDisplay(FormatTimeDisplay(position, length));
}

// Minutes are not carried into hours: 3725000 ms reads "62 : 05". Fractions of a second are cut
// off.
QString FormatTimeDisplay(qint64 positionMs, qint64 lengthMs) {
    return QString::asprintf("%02d : %02d / %02d : %02d", static_cast<int>(positionMs / 60000),
                             static_cast<int>((positionMs % 60000) / 1000),
                             static_cast<int>(lengthMs / 60000),
                             static_cast<int>((lengthMs % 60000) / 1000));
}

int PositionPercent(qint64 positionMs, qint64 lengthMs) {
    // Avoids a division by zero while the length is not known.
    if (lengthMs <= 0) {
        return 0;
    }
    // The fraction is cut off, so 59999 of 60000 ms is still 99 and 100 appears only at the very
    // end.
    return static_cast<int>(static_cast<double>(positionMs) / static_cast<double>(lengthMs) *
                            100.0);
}

int LoadFileEntryIndex(int count, int index) {
    // Counts from the other end of the list: of 5 entries, index 0 gives 4 and index 4 gives 0. An
    // index past the end still gives a non-negative number, so 5 gives 1.
    return std::abs(count - (index + 1));
}
