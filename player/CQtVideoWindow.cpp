/*
 * Presents a QMediaPlayer as a device whose mode and position answer at once, although the backend
 * works asynchronously. Opening a file shows its first picture from the file itself; the player
 * gets the file once that picture is painted, or earlier when playback is asked for. While the
 * mode is "playing" the position is read from the player, in other modes m_position counts, so an
 * operation that leaves "playing" settles m_position before it changes the mode. Mode changes
 * reach the owner through a queued call, position changes through the timer.
 */
#include "CQtVideoWindow.h"

#include "CVideoSurface.h"
#include "PlayerLog.h"

#include <QUrl>

#include <algorithm>
#include <cmath>

CQtVideoWindow::CQtVideoWindow(QWidget* container) {
    m_video = new CVideoSurface(container);
    m_video->setGeometry(0, 0, 0, 0);
    // Nothing shows while nothing is open.
    m_video->hide();
    // Queued: the picture reaches the screen before the media framework starts.
    connect(m_video, &CVideoSurface::stillPainted, this, &CQtVideoWindow::EnsureMedia,
            Qt::QueuedConnection);
    connect(&m_positionTimer, &QTimer::timeout, this, &CQtVideoWindow::OnTick);
    m_positionTimer.start(m_inactiveMs);
}

CQtVideoWindow::~CQtVideoWindow() {
    m_positionTimer.stop();
    // With the owner dropped, nothing that stopping the player sets off can call back into it.
    m_owner = nullptr;
    if (m_player) {
        m_player->stop();
    }
}

void CQtVideoWindow::SetTimers(int activeMs, int inactiveMs) {
    m_activeMs = std::max(1, activeMs);
    m_inactiveMs = std::max(1, inactiveMs);
    m_positionTimer.start(m_mode == QLatin1String("playing") ? m_activeMs : m_inactiveMs);
}

// The mode changes at once, the owner hears of it later, and changes made in between share one
// call: opening a file over a playing one passes through "not ready" to "stopped", yet the owner
// is called once and finds "stopped" in GetMode. `forceNotify` reports a mode that did not change.
void CQtVideoWindow::SetMode(const QString& mode, bool forceNotify) {
    if (mode == m_mode && !forceNotify) {
        return;
    }
    m_mode = mode;
    m_positionTimer.setInterval(mode == QLatin1String("playing") ? m_activeMs : m_inactiveMs);
    if (m_modePending) {
        return;
    }
    // Notifications come as messages would: after the operation that caused them.
    m_modePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_modePending = false;
            if (m_owner != nullptr) {
                m_owner->OnNotifyMode();
            }
        },
        Qt::QueuedConnection);
}

bool CQtVideoWindow::ReadFrameSize(const QString& path, QSize& size) {
    // Cleared first, so that a failed probe leaves no path that Open could match with stale data.
    m_readPath.clear();
    if (!CAviFile::Probe(path, m_readInfo, &m_readStill)) {
        return false;
    }
    m_readPath = path;
    size = m_readInfo.frameSize;
    return true;
}

int CQtVideoWindow::Open(const QString& path) {
    Close();
    // Close keeps the data of ReadFrameSize, so a file just read there is not probed again.
    if (m_readPath != path) {
        QSize size;
        if (!ReadFrameSize(path, size)) {
            return 1;
        }
    }
    const VideoFileInfo info = m_readInfo;
    // The backend shows some codecs' first picture only once it plays: show it from the file.
    const QImage still = m_readStill;
    // Used up here: opening the same path again reads the file afresh.
    m_readPath.clear();
    m_readStill = QImage();
    m_probedLength = info.lengthMs;
    m_frameSize = info.frameSize;
    m_position = 0;
    m_playTo = -1;
    // No position equals -1, so the next tick reports even position 0.
    m_lastNotified = -1;
    m_open = true;
    m_path = path;
    qCInfo(lcPlayer, "first frame read");
    // A newly opened device starts at full volume.
    m_volume = 1.0f;
    m_video->SetStill(still);
    m_video->setVisible(!m_frameSize.isEmpty());
    SetMode(QStringLiteral("stopped"));
    // The media player takes the file once the first frame is painted, or at once when there is
    // no picture to paint.
    if (still.isNull() || m_frameSize.isEmpty()) {
        EnsureMedia();
    }
    return 0;
}

void CQtVideoWindow::EnsureMedia() {
    // The queued paint signal may arrive after a Close, or after PlayFrom or PlayTo has already
    // handed the file over.
    if (!m_open || m_mediaReady) {
        return;
    }
    if (!m_player) {
        m_sink = std::make_unique<QVideoSink>();
        connect(m_sink.get(), &QVideoSink::videoFrameChanged, this, &CQtVideoWindow::OnFrame);
        m_audio = std::make_unique<QAudioOutput>();
        m_player = std::make_unique<QMediaPlayer>();
        m_player->setAudioOutput(m_audio.get());
        m_player->setVideoSink(m_sink.get());
        connect(m_player.get(), &QMediaPlayer::mediaStatusChanged, this,
                &CQtVideoWindow::OnMediaStatus);
    }
    m_mediaReady = true;
    m_audio->setVolume(m_volume);
    m_player->setSource(QUrl::fromLocalFile(m_path));
    // Paused shows the picture where the device stands.
    m_player->pause();
    // A seek made before the player had the file only moved m_position; it is carried over here.
    if (m_position > 0) {
        m_player->setPosition(BackendPosition());
    }
    qCInfo(lcPlayer, "media player has the file");
}

void CQtVideoWindow::Seek(qint64 position) {
    if (!m_open) {
        return;
    }
    const qint64 length = GetLength();
    m_position = std::clamp<qint64>(position, 0, std::max<qint64>(length, 0));
    m_playTo = -1;
    if (m_mediaReady) {
        m_player->pause();
        m_player->setPosition(BackendPosition());
    }
    SetMode(QStringLiteral("stopped"));
}

qint64 CQtVideoWindow::BackendPosition() const {
    // The backend ends the stream when asked for its very end: stay one step before it.
    const qint64 length = GetLength();
    // With a length of 5000 ms a position of 5000 is sent as 4999, while GetPosition goes on
    // answering 5000.
    return m_position >= length ? std::max<qint64>(0, length - 1) : m_position;
}

void CQtVideoWindow::PlayFrom(qint64 position) {
    if (!m_open) {
        return;
    }
    const qint64 length = GetLength();
    if (position >= length) {
        // Nothing left to play: the device ends at once.
        Seek(length);
        // Seek reports nothing when the mode was already "stopped"; the forced call lets the owner
        // hear that this play ended.
        SetMode(QStringLiteral("stopped"), true);
        return;
    }
    m_position = std::max<qint64>(0, position);
    m_playTo = -1;
    EnsureMedia();
    m_player->setPosition(m_position);
    m_player->play();
    SetMode(QStringLiteral("playing"));
}

void CQtVideoWindow::PlayTo(qint64 position) {
    if (!m_open) {
        return;
    }
    const qint64 from = GetPosition();
    if (from >= GetLength()) {
        PlayFrom(from);
        return;
    }
    // A target at or past the end needs no watching, since the end of the media stops playback; -1
    // switches the check in OnTick off.
    m_playTo = position >= GetLength() ? -1 : position;
    EnsureMedia();
    // A device already playing runs on without a jump; otherwise the player is first put where the
    // device stands.
    if (m_mode != QLatin1String("playing")) {
        m_player->setPosition(from);
    }
    m_player->play();
    SetMode(QStringLiteral("playing"));
}

void CQtVideoWindow::Pause() {
    if (m_mode != QLatin1String("playing")) {
        return;
    }
    // Read while the mode is still "playing"; afterwards GetPosition returns m_position itself.
    m_position = GetPosition();
    m_player->pause();
    SetMode(QStringLiteral("paused"));
}

void CQtVideoWindow::Stop() {
    if (!m_open) {
        return;
    }
    m_position = GetPosition();
    m_playTo = -1;
    if (m_mediaReady) {
        m_player->pause();
    }
    SetMode(QStringLiteral("stopped"));
}

void CQtVideoWindow::Close() {
    if (m_player) {
        m_player->stop();
        m_player->setSource(QUrl());
    }
    m_open = false;
    m_mediaReady = false;
    m_path.clear();
    m_position = 0;
    m_probedLength = 0;
    m_frameSize = QSize();
    m_video->Clear();
    m_video->hide();
    SetMode(QStringLiteral("not ready"));
}

qint64 CQtVideoWindow::GetPosition() const {
    if (!m_open) {
        return 0;
    }
    if (m_mode == QLatin1String("playing")) {
        return std::clamp<qint64>(m_player->position(), 0, GetLength());
    }
    return m_position;
}

qint64 CQtVideoWindow::GetLength() const {
    if (!m_open) {
        return 0;
    }
    // The player gives 0 until it knows the duration; the length probed from the file serves until
    // then.
    const qint64 duration = m_mediaReady ? m_player->duration() : 0;
    return duration > 0 ? duration : m_probedLength;
}

int CQtVideoWindow::GetVolume() const {
    return static_cast<int>(std::lround(m_volume * 1000.0f));
}

void CQtVideoWindow::SetVolume(int volume) {
    // A volume of 250 is stored as 0.25, and GetVolume rounds it back to 250. Without an audio
    // output the value waits here for EnsureMedia.
    m_volume = static_cast<float>(std::clamp(volume, 0, 1000)) / 1000.0f;
    if (m_audio) {
        m_audio->setVolume(m_volume);
    }
}

QRect CQtVideoWindow::GetSource() const {
    return m_open && !m_frameSize.isEmpty() ? QRect(QPoint(0, 0), m_frameSize) : QRect();
}

QWidget* CQtVideoWindow::Widget() {
    return m_video;
}

void CQtVideoWindow::OnFrame(const QVideoFrame& frame) {
    if (m_open) {
        m_video->SetFrame(frame);
    }
}

void CQtVideoWindow::ReachEnd() {
    m_position = GetLength();
    m_playTo = -1;
    SetMode(QStringLiteral("stopped"));
}

void CQtVideoWindow::OnMediaStatus(QMediaPlayer::MediaStatus status) {
    if (status == QMediaPlayer::EndOfMedia && m_open && m_mode == QLatin1String("playing")) {
        ReachEnd();
    } else if (status == QMediaPlayer::InvalidMedia && m_open &&
               m_mode == QLatin1String("playing")) {
        // A stream the backend cannot play ends where it stands.
        m_position = GetLength();
        ReachEnd();
    }
}

void CQtVideoWindow::OnTick() {
    if (!m_open) {
        return;
    }
    if (m_mode == QLatin1String("playing")) {
        const qint64 position = GetPosition();
        // Polled, so playback can overrun the target by about a tick: with a target of 1000 and a
        // reading of 1030 the player pauses and the position is set back to 1000.
        if (m_playTo >= 0 && position >= m_playTo) {
            m_position = m_playTo;
            m_playTo = -1;
            m_player->pause();
            SetMode(QStringLiteral("stopped"));
        }
    }
    // Read afresh: after a stop above this is m_position, no longer the player's reading.
    const qint64 position = GetPosition();
    if (position != m_lastNotified && m_owner != nullptr) {
        m_lastNotified = position;
        m_owner->OnNotifyPos();
    }
}

#include "moc_CQtVideoWindow.cpp"
