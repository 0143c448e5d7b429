#include "CPlaybackCore.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cstdlib>
#include <limits>

// Enabled with QT_LOGGING_RULES="vidora.player.info=true": which video opened and ended.
Q_LOGGING_CATEGORY(lcPlayer, "vidora.player", QtWarningMsg)

CPlaybackCore::CPlaybackCore(IVideoWindow& window, IPlaybackHost& host,
                             FrameSizeReader readFrameSize)
    : m_window(window), m_host(host), m_readFrameSize(std::move(readFrameSize)) {
    m_window.SetOwner(this);
    m_window.SetTimers(50, 50);
}

CPlaybackCore::~CPlaybackCore() {
    m_window.SetOwner(nullptr);
    m_window.Close();
}

bool CPlaybackCore::OpenVideo(int index) {
    if (index < 0 || index >= Count()) {
        return false;
    }
    // Without a package there is nothing to extract from: the videos are on disk as listed.
    if (!m_extracted.contains(index) && !m_allExtracted && !m_packagePath.isEmpty()) {
        if (!m_host.ExtractVideo(index)) {
            return false;
        }
        m_extracted.append(index);
    }
    m_currentIndex = index;
    const QString& path = m_playList.at(index);
    QSize native;
    if (!m_readFrameSize(path, native)) {
        return false;
    }
    m_native = native;
    if (m_window.Open(path) != 0) {
        return false;
    }
    m_host.LayoutVideo();
    m_window.SetTimeFormatMs();
    m_window.SeekToStart();
    Stop();
    const int volume = m_window.GetVolume();
    m_host.SetVolumeSlider(volume, volume);
    if (m_host.IsMuteChecked()) {
        m_window.SetVolume(0);
    }
    m_fileOpen = true;
    qCInfo(lcPlayer, "opened %d %s", index, qPrintable(path));
    return true;
}

void CPlaybackCore::Play() {
    if (!m_fileOpen) {
        return;
    }
    m_playState = StatePlaying;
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
    m_playState = StateStopped;
    m_window.Stop();
    m_window.SeekToStart();
}

static qint64 TwentiethOf(qint64 length) {
    return static_cast<qint64>(static_cast<double>(length) * 0.05);
}

void CPlaybackCore::Rewind() {
    const qint64 position = m_window.GetPosition();
    const qint64 step = TwentiethOf(m_window.GetLength());
    m_window.Pause();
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
    if (m_host.IsMuteChecked()) {
        m_host.ShowMuted(true);
        m_window.SetVolume(0);
    } else {
        m_host.ShowMuted(false);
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
    m_host.SelectTrack(m_currentIndex + 1);
    Play();
}

void CPlaybackCore::OnTrackSelected(int index) {
    m_host.StopDelayTimer();
    if (!OpenVideo(index)) {
        OpenVideo(0);
    }
}

void CPlaybackCore::OnTrackDoubleClicked(int index) {
    if (OpenVideo(index)) {
        Play();
    } else {
        OpenVideo(0);
    }
}

void CPlaybackCore::OnNotifyMode() {
    if (m_window.GetMode().compare(QLatin1String("stopped"), Qt::CaseInsensitive) != 0) {
        return;
    }
    const qint64 position = m_window.GetPosition();
    const qint64 end = m_window.GetEnd();
    if (position != 0 && position != end) {
        return; // stopped by the user part-way
    }
    if (end != position && m_playState == StatePlaying) {
        Play();
        return;
    }
    if (end == position && (m_playState == StatePlaying || m_playState == StatePaused)) {
        qCInfo(lcPlayer, "ended %d at %lld ms", m_currentIndex, static_cast<long long>(end));
        if (m_currentIndex < Count() - 1) {
            // A negative delay waits no time at all (a timer cannot run backwards).
            if (m_delay > 0) {
                // A delay beyond what the timer holds waits as long as it can, not overflow.
                m_host.StartDelayTimer(static_cast<int>(std::min<qint64>(
                    static_cast<qint64>(m_delay) * 1000, std::numeric_limits<int>::max())));
                return;
            }
            m_host.SelectTrack(m_currentIndex + 1);
            Play();
            return;
        }
        if (m_exitAfterCount) {
            if (m_playsDone == m_playCount - 1) {
                m_host.PostClose();
            } else {
                ++m_playsDone;
                m_host.SelectTrack(0);
                Play();
                return;
            }
        }
    }
    if (m_playState == StateStopped) {
        m_window.SeekToStart();
        return;
    }
    // Paused and then moved back to the start: the video has not ended, it stays paused there.
    if (position != end) {
        return;
    }
    m_playState = StateStopped;
    if (m_repeat) {
        m_host.SelectTrack(0);
        Play();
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

QString FormatTimeDisplay(qint64 positionMs, qint64 lengthMs) {
    return QString::asprintf("%02d : %02d / %02d : %02d", static_cast<int>(positionMs / 60000),
                             static_cast<int>((positionMs % 60000) / 1000),
                             static_cast<int>(lengthMs / 60000),
                             static_cast<int>((lengthMs % 60000) / 1000));
}

int PositionPercent(qint64 positionMs, qint64 lengthMs) {
    if (lengthMs <= 0) {
        return 0;
    }
    return static_cast<int>(static_cast<double>(positionMs) / static_cast<double>(lengthMs) *
                            100.0);
}

int LoadFileEntryIndex(int count, int index) {
    return std::abs(count - (index + 1));
}
