#pragma once

// A scripted video window: positions and modes are set by the test, every operation is recorded,
// and mode notifications wait until the test delivers them, as messages would.

#include "CPlaybackCore.h"
#include "IVideoWindow.h"

#include <QMap>
#include <QSet>
#include <QStringList>

class FakeVideoWindow : public IVideoWindow {
public:
    void SetOwner(IVideoWindowOwner* owner) override { m_owner = owner; }
    void SetTimers(int, int) override {}
    int Open(const QString& path) override;
    void SetTimeFormatMs() override {}
    void Seek(qint64 position) override;
    void SeekToStart() override;
    void SeekToEnd() override;
    void PlayFrom(qint64 position) override;
    void PlayTo(qint64 position) override;
    void Pause() override;
    void Stop() override;
    void Close() override;
    qint64 GetPosition() const override { return position; }
    qint64 GetLength() const override { return length; }
    qint64 GetEnd() const override { return length; }
    QString GetMode() const override { return mode; }
    int GetVolume() const override { return volume; }
    void SetVolume(int v) override;
    QRect GetSource() const override { return source; }
    QWidget* Widget() override { return nullptr; }

    // The video plays to its end: mode "stopped" at the end, notification pending.
    void RunToEnd();
    // Delivers the pending mode notification, if any; true when one was delivered.
    bool Deliver();

    // Files that open, with their length in ms.
    QMap<QString, qint64> lengths;
    qint64 position = 0;
    qint64 length = 0;
    QString mode = QStringLiteral("not ready");
    int volume = 1000;
    QRect source;
    QStringList calls;
    QString openPath;

private:
    void SetMode(const QString& m);

    IVideoWindowOwner* m_owner = nullptr;
    bool m_pending = false;
};

// The windows around the view: the list selection, the toolbar controls and the timers.
class FakeHost : public IPlaybackHost {
public:
    void SelectTrack(int index) override;
    void ShowTrack(int index) override { selected = index; }
    ExtractOutcome ExtractVideo(int index) override;
    void ReportUnplayable(int index, bool damaged) override {
        reported << qMakePair(index, damaged);
    }
    void ReportNothingPlayable(bool endShow) override { nothingPlayable << endShow; }
    void WaitForRecording(int index) override { waitingFor = index; }
    void StopWaiting() override { waitingFor = -1; }
    void LayoutVideo() override { ++layouts; }
    void SetVolumeSlider(int maximum, int position) override;
    int VolumeSliderPosition() const override { return sliderPosition; }
    bool IsMuteChecked() const override { return muteChecked; }
    void ShowMuted(bool muted) override { shownMuted = muted; }
    void SetPositionSlider(int percent) override { positionSlider = percent; }
    void SetTimeDisplay(const QString& text) override { timeText = text; }
    void StartDelayTimer(int ms) override { delayTimer = ms; }
    void StopDelayTimer() override { delayTimer = 0; }
    void PostClose() override { ++closes; }

    CPlaybackCore* core = nullptr;
    int selected = -1;
    QSet<int> extractable;                     // indexes whose extraction succeeds
    QMap<int, ExtractOutcome> extractFailures; // how the others fail; Failed when not given
    QList<int> extractions;
    int layouts = 0;
    int sliderMaximum = 100;
    int sliderPosition = 100;
    bool muteChecked = false;
    bool shownMuted = false;
    int positionSlider = -1;
    QString timeText;
    int delayTimer = 0; // 0: not running
    int closes = 0;
    QList<QPair<int, bool>> reported; // (index, damaged) of every ReportUnplayable
    QList<bool> nothingPlayable;      // endShow of every ReportNothingPlayable
    int waitingFor = -1;
};

// A core on a fake window and host, with `count` videos "v0.avi"... of `lengthMs` each.
struct CoreRig {
    explicit CoreRig(int count, qint64 lengthMs = 10000);

    FakeVideoWindow window;
    FakeHost host;
    CPlaybackCore core;

    // The current video runs to its end and the notifications are delivered until none is left.
    void EndVideo();
    void DeliverAll();
    // Brings the core into a play state through its own operations.
    void PutInState(int state);
};
