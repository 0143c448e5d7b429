#pragma once

// The video view: the container with the video window, the scroll bars of a zoomed video and the
// playback logic (CPlaybackCore) wired to the toolbar and the playlist bar.

#include "CPlaybackCore.h"
#include "VideoLayout.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class CDlgBarListView;
class CFullScreenWnd;
class CMediaToolBar;
class QLabel;
class QScrollBar;

class CChildView : public QWidget, public IPlaybackHost {
    Q_OBJECT
public:
    using WindowFactory = std::function<std::unique_ptr<IVideoWindow>(QWidget* container)>;
    using Extractor = std::function<ExtractOutcome(int index)>;

    // Without a factory the video window is the Qt Multimedia one.
    explicit CChildView(QWidget* parent, WindowFactory makeWindow = {},
                        CPlaybackCore::FrameSizeReader readFrameSize = {});
    ~CChildView() override;

    void Attach(CMediaToolBar* toolBar, CDlgBarListView* listBar);
    void SetExtractor(Extractor extractor) { m_extractor = std::move(extractor); }

    // False when the video window could not be created ("Unable to initialize preview.").
    bool IsValid() const { return m_core != nullptr; }
    CPlaybackCore& Core() { return *m_core; }
    CFullScreenWnd* Container() const { return m_container; }
    QScrollBar* HorizontalBar() const { return m_horizontal; }
    QScrollBar* VerticalBar() const { return m_vertical; }
    QWidget* CornerBox() const { return m_corner; }
    const VideoLayout& Layout() const { return m_layout; }
    bool DelayTimerActive() const { return m_delayTimer.isActive(); }
    // The line over the picture that names what cannot be played; hidden when there is nothing
    // to say.
    QLabel* Notice() const { return m_notice; }
    // The first picture of the recording waited for; hidden when none.
    QLabel* WaitPicture() const { return m_waitPicture; }
    // How often the recording waited for is looked at; 0 when none is waited for.
    int WaitPollMs() const { return m_waitTimer.isActive() ? m_waitTimer.interval() : 0; }

    // IPlaybackHost
    void SelectTrack(int index) override;
    void ShowTrack(int index) override;
    ExtractOutcome ExtractVideo(int index) override;
    void ReportUnplayable(int index, bool damaged) override;
    void ReportNothingPlayable(bool endShow) override;
    void WaitForRecording(int index) override;
    void StopWaiting() override;
    void LayoutVideo() override;
    void SetVolumeSlider(int maximum, int position) override;
    int VolumeSliderPosition() const override;
    bool IsMuteChecked() const override;
    void ShowMuted(bool muted) override;
    void SetPositionSlider(int percent) override;
    void SetTimeDisplay(const QString& text) override;
    void StartDelayTimer(int milliseconds) override;
    void StopDelayTimer() override;
    void PostClose() override;

signals:
    void closeRequested();
    void escapePressed();
    void contextMenuRequested(const QPoint& globalPosition);
    void containerMouseMoved(const QPoint& positionInView);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void MoveVideo();
    // Shows `text` over the picture; `forMs` 0 keeps it.
    void ShowNotice(const QString& text, int forMs);
    void PlaceNotice();
    void ShowWaitPicture();
    void OnPan(int dx, int dy);

    CFullScreenWnd* m_container = nullptr;
    QScrollBar* m_horizontal = nullptr;
    QScrollBar* m_vertical = nullptr;
    QWidget* m_corner = nullptr;
    std::unique_ptr<IVideoWindow> m_window;
    std::unique_ptr<CPlaybackCore> m_core;
    CMediaToolBar* m_toolBar = nullptr;
    CDlgBarListView* m_listBar = nullptr;
    Extractor m_extractor;
    QTimer m_delayTimer; // timer 122
    QLabel* m_notice = nullptr;
    QTimer m_noticeTimer;
    // How often a recording still being written is looked at: for its first picture, then for
    // the whole recording.
    static constexpr int kFirstPicturePollMs = 20;
    static constexpr int kWholeRecordingPollMs = 100;
    // A first frame lies within this many bytes from the start of a recording.
    static constexpr qint64 kFirstPictureWithinBytes = 16 * 1024 * 1024;
    QTimer m_waitTimer;
    // While a recording is still being extracted: its first picture, read from what is written.
    QLabel* m_waitPicture = nullptr;
    QImage m_waitImage;
    int m_waitIndex = -1;
    bool m_waitNotice = false; // the notice says what is waited for
    VideoLayout m_layout;
};
