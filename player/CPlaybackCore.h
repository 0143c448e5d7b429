#pragma once

// The video view's playback logic: the play list, the play state and what happens when a video
// ends. It drives an IVideoWindow and reaches the controls around it through IPlaybackHost, so
// tests run it against a scripted video window without any widget.

#include "IVideoWindow.h"

#include <QHash>
#include <QList>
#include <QSize>
#include <QStringList>

#include <functional>

// What a "Load File" extraction came to.
enum class ExtractOutcome { Extracted, Damaged, Failed, Cancelled };

// What the view needs from the windows around it.
class IPlaybackHost {
public:
    virtual ~IPlaybackHost() = default;
    // Marks play-list item `index` selected; a change of selection comes back through
    // CPlaybackCore::OnTrackSelected.
    virtual void SelectTrack(int index) = 0;
    // Marks play-list item `index` selected without reporting it: the highlight follows the
    // video that opened.
    virtual void ShowTrack(int index) = 0;
    // Extracts play-list entry `index` from the package ("Load File").
    virtual ExtractOutcome ExtractVideo(int index) = 0;
    // Names a recording that cannot be played, once, without waiting for the user (a show may
    // run unattended); the play list marks it.
    virtual void ReportUnplayable(int index, bool damaged) = 0;
    // Recording `index` is still being extracted by the runner: say so, and call
    // CPlaybackCore::OnWaitTick now and then until StopWaiting.
    virtual void WaitForRecording(int index) = 0;
    virtual void StopWaiting() = 0;
    // Not one recording of the list can be played; `endShow`: the player closes after saying so.
    virtual void ReportNothingPlayable(bool endShow) = 0;
    virtual void LayoutVideo() = 0;
    virtual void SetVolumeSlider(int maximum, int position) = 0;
    virtual int VolumeSliderPosition() const = 0;
    virtual bool IsMuteChecked() const = 0;
    // Speaker or muted-speaker picture, volume slider disabled while muted.
    virtual void ShowMuted(bool muted) = 0;
    virtual void SetPositionSlider(int percent) = 0;
    virtual void SetTimeDisplay(const QString& text) = 0;
    virtual void StartDelayTimer(int milliseconds) = 0;
    virtual void StopDelayTimer() = 0;
    // Asks the main window to close, later.
    virtual void PostClose() = 0;
};

enum PlayState { StateStopped = 0, StatePlaying = 1, StatePaused = 2 };

class CPlaybackCore : public IVideoWindowOwner {
public:
    using FrameSizeReader = std::function<bool(const QString& path, QSize& size)>;

    CPlaybackCore(IVideoWindow& window, IPlaybackHost& host, FrameSizeReader readFrameSize);
    ~CPlaybackCore() override;
    CPlaybackCore(const CPlaybackCore&) = delete;
    CPlaybackCore& operator=(const CPlaybackCore&) = delete;

    bool OpenVideo(int index);
    void Play();
    void Pause();
    void Stop();
    void Rewind();
    void Forward();
    void SeekToPercent(int percent);
    void SetVolume(int volume);
    void ToggleMute();
    void SetZoom(int percent);
    void PreviousTrack();
    void NextTrack();

    // The delay between two videos ran out.
    void OnDelayTimer();
    // The list's selection moved to `index`; a recording that cannot be opened is named and the
    // next playable one opened instead.
    void OnTrackSelected(int index);
    void OnTrackDoubleClicked(int index);

    // Looks whether the recording waited for has arrived; opens it (and plays it when it was to
    // play) once it has.
    void OnWaitTick();
    // The entry waited for; -1 when none.
    int WaitingFor() const { return m_waitingFor; }

    void OnNotifyMode() override;
    void OnNotifyPos() override;

    // Settings, given once at start-up.
    void SetPlayList(const QStringList& playList) { m_playList = playList; }
    void SetExitAfterCount(bool on) { m_exitAfterCount = on; }
    void SetRepeat(bool on) { m_repeat = on; }
    void SetPlayCount(int count) { m_playCount = count; }
    void SetDelay(int seconds) { m_delay = seconds; }
    void SetPackagePath(const QString& path) { m_packagePath = path; }
    void SetAllExtracted(bool on) { m_allExtracted = on; }

    const QStringList& PlayList() const { return m_playList; }
    bool ExitAfterCount() const { return m_exitAfterCount; }
    bool Repeat() const { return m_repeat; }
    int PlayCount() const { return m_playCount; }
    int Delay() const { return m_delay; }
    const QString& PackagePath() const { return m_packagePath; }
    bool AllExtracted() const { return m_allExtracted; }

    // State.
    int CurrentIndex() const { return m_currentIndex; }
    int PlayState() const { return m_playState; }
    bool IsFileOpen() const { return m_fileOpen; }
    int Zoom() const { return m_zoom; }
    QSize NativeSize() const { return m_native; }

    int Count() const { return static_cast<int>(m_playList.size()); }
    bool IsUnplayable(int index) const { return m_unplayable.contains(index); }
    IVideoWindow& Window() { return m_window; }
    const IVideoWindow& Window() const { return m_window; }

private:
    enum class OpenResult { Opened, Unplayable, Damaged, Cancelled, Pending };
    // What OpenPlayable returns when it waits for a recording still being extracted.
    static constexpr int kWaiting = -2;
    OpenResult TryOpen(int index);
    // Opens `index` or the first playable entry after it (wrapping round to the start when
    // `wrap`); the list shows the one opened. -1 when none opened, kWaiting when the one to open
    // is still being extracted. `byHand`: chosen by the user.
    int OpenPlayable(int index, bool wrap, bool byHand);
    // The current video ended and no later one could be opened: the end of the list.
    void ListEnded();
    // Starts the list again from its first playable video; false when there is none.
    bool RestartList();
    bool AnyPlayableAfter(int index) const;
    void NothingPlayable();
    void StopWaiting();

    IVideoWindow& m_window;
    IPlaybackHost& m_host;
    FrameSizeReader m_readFrameSize;

    QStringList m_playList;
    int m_currentIndex = 0;
    int m_playState = StateStopped;
    bool m_fileOpen = false;
    int m_zoom = 100;
    QSize m_native;
    QList<int> m_extracted{0}; // the runner extracts the first video before the player starts
    bool m_exitAfterCount = false;
    bool m_repeat = false;
    int m_playCount = 0;
    int m_playsDone = 0;
    int m_delay = 0;
    QString m_packagePath;
    bool m_allExtracted = false;
    // Entries found damaged (true) or unreadable (false); each is named once and not tried again.
    QHash<int, bool> m_unplayable;
    bool m_nothingPlayable = false;
    int m_waitingFor = -1;
    bool m_playWhenReady = false;
};

// "%02d : %02d / %02d : %02d": minutes and seconds of the position and of the length.
QString FormatTimeDisplay(qint64 positionMs, qint64 lengthMs);
// The position slider's value, 0 to 100; 0 for a video of no length.
int PositionPercent(qint64 positionMs, qint64 lengthMs);
// The package entry of play-list index `index` in a list of `count` videos.
int LoadFileEntryIndex(int count, int index);
