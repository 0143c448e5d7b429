/*
 * Stands in for the video window and the windows around it, so that a CPlaybackCore can be driven
 * without media or a screen. Operations on the fake window are logged in calls and change plain
 * fields; a change of mode only marks a notification as pending. Deliver then hands it to the
 * owner, so a test decides when the core hears of it. CoreRig joins window, host and core and
 * offers the usual steps, such as running a video to its end.
 */
#include "FakeVideoWindow.h"

#include <algorithm>

int FakeVideoWindow::Open(const QString& path) {
    calls << QStringLiteral("Open %1").arg(path);
    // Only paths listed in lengths open; for others the call is logged, nothing else changes and 1
    // reports the failure.
    if (!lengths.contains(path)) {
        return 1;
    }
    openPath = path;
    length = lengths.value(path);
    position = 0;
    // Opening resets the volume, so an earlier SetVolume does not carry over to the next file.
    volume = 1000;
    source = QRect(0, 0, 320, 240);
    SetMode(QStringLiteral("stopped"));
    return 0;
}

void FakeVideoWindow::Seek(qint64 p) {
    calls << QStringLiteral("Seek %1").arg(p);
    position = std::clamp<qint64>(p, 0, length);
    SetMode(QStringLiteral("stopped"));
}

void FakeVideoWindow::SeekToStart() {
    calls << QStringLiteral("SeekToStart");
    position = 0;
    SetMode(QStringLiteral("stopped"));
}

void FakeVideoWindow::SeekToEnd() {
    calls << QStringLiteral("SeekToEnd");
    position = length;
    SetMode(QStringLiteral("stopped"));
}

void FakeVideoWindow::PlayFrom(qint64 p) {
    calls << QStringLiteral("PlayFrom %1").arg(p);
    if (p >= length) {
        position = length;
        SetMode(QStringLiteral("stopped"));
        // Set by hand, because SetMode raises nothing when the mode is already stopped, and the
        // owner must still hear that playing from the end is over.
        m_pending = true;
        return;
    }
    position = p;
    SetMode(QStringLiteral("playing"));
}

void FakeVideoWindow::PlayTo(qint64 p) {
    calls << QStringLiteral("PlayTo %1").arg(p);
    // The position stays where it is; a test ends the playing with RunToEnd.
    SetMode(QStringLiteral("playing"));
}

void FakeVideoWindow::Pause() {
    calls << QStringLiteral("Pause");
    if (mode == QLatin1String("playing")) {
        SetMode(QStringLiteral("paused"));
    }
}

void FakeVideoWindow::Stop() {
    calls << QStringLiteral("Stop");
    SetMode(QStringLiteral("stopped"));
}

void FakeVideoWindow::Close() {
    calls << QStringLiteral("Close");
    SetMode(QStringLiteral("not ready"));
}

void FakeVideoWindow::SetVolume(int v) {
    calls << QStringLiteral("SetVolume %1").arg(v);
    volume = v;
}

void FakeVideoWindow::SetMode(const QString& m) {
    // Only a real change raises a notification. There is one flag, so playing followed by stopped
    // before a delivery gives a single notification, and the owner then reads stopped.
    if (m != mode) {
        mode = m;
        m_pending = true;
    }
}

void FakeVideoWindow::RunToEnd() {
    position = length;
    SetMode(QStringLiteral("stopped"));
}

bool FakeVideoWindow::Deliver() {
    if (!m_pending || m_owner == nullptr) {
        return false;
    }
    // Cleared before the call: the owner may change the mode again while handling it, and clearing
    // afterwards would lose that new notification.
    m_pending = false;
    m_owner->OnNotifyMode();
    return true;
}

void FakeHost::SelectTrack(int index) {
    // A list control reports only a change of selection.
    if (index == selected) {
        return;
    }
    // Stored before the core is told, so a nested call with the same index returns at once.
    selected = index;
    if (core != nullptr) {
        core->OnTrackSelected(index);
    }
}

ExtractOutcome FakeHost::ExtractVideo(int index) {
    extractions << index;
    if (extractable.contains(index)) {
        return ExtractOutcome::Extracted;
    }
    return extractFailures.value(index, ExtractOutcome::Failed);
}

void FakeHost::SetVolumeSlider(int maximum, int position) {
    sliderMaximum = maximum;
    sliderPosition = position;
}

CoreRig::CoreRig(int count, qint64 lengthMs)
    : core(window, host, [this](const QString& path, QSize& size) {
          // Looks in lengths when it is called, not when the core is built, because the list is
          // filled only in the constructor body below.
          if (!window.lengths.contains(path)) {
              return false;
          }
          size = QSize(320, 240);
          return true;
      }) {
    host.core = &core;
    QStringList playList;
    for (int i = 0; i < count; ++i) {
        const QString path = QStringLiteral("/videos/v%1.avi").arg(i);
        playList << path;
        window.lengths.insert(path, lengthMs);
    }
    core.SetPlayList(playList);
}

void CoreRig::PutInState(int state) {
    // Stopping first gives the same start from whatever state came before; paused is reached
    // through playing, since the fake's Pause ignores other modes.
    core.Stop();
    if (state != StateStopped) {
        core.Play();
    }
    if (state == StatePaused) {
        core.Pause();
    }
    DeliverAll();
}

void CoreRig::DeliverAll() {
    // A delivery can raise the next notification; the limit of 100 ends a test whose core would
    // keep changing the mode.
    for (int guard = 0; guard < 100 && window.Deliver(); ++guard) {
    }
}

void CoreRig::EndVideo() {
    window.RunToEnd();
    DeliverAll();
}
