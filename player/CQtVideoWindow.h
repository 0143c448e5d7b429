#pragma once

// The video window over Qt Multimedia: a QMediaPlayer handing its frames through a QVideoSink to
// a plain widget that paints them, with a QAudioOutput, keeping the stop/seek semantics of a
// media-control window and its own 50 ms position notification (the player's own
// positionChanged comes too seldom).

#include "CAviFile.h"
#include "IVideoWindow.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QObject>
#include <QTimer>
#include <QVideoSink>

#include <memory>

class CVideoSurface;

class CQtVideoWindow : public QObject, public IVideoWindow {
    Q_OBJECT
public:
    // The picture widget is created inside `container`, which owns it and clips it.
    explicit CQtVideoWindow(QWidget* container);
    ~CQtVideoWindow() override;

    // Reads the frame size of a file about to be opened; what was read serves the Open that
    // follows for the same path, so that a file is read once when it opens.
    bool ReadFrameSize(const QString& path, QSize& size);

    void SetOwner(IVideoWindowOwner* owner) override { m_owner = owner; }
    void SetTimers(int activeMs, int inactiveMs) override;
    int Open(const QString& path) override;
    void SetTimeFormatMs() override {}
    void Seek(qint64 position) override;
    void SeekToStart() override { Seek(0); }
    void SeekToEnd() override { Seek(GetLength()); }
    void PlayFrom(qint64 position) override;
    void PlayTo(qint64 position) override;
    void Pause() override;
    void Stop() override;
    void Close() override;
    qint64 GetPosition() const override;
    qint64 GetLength() const override;
    qint64 GetEnd() const override { return GetLength(); }
    QString GetMode() const override { return m_mode; }
    int GetVolume() const override;
    void SetVolume(int volume) override;
    QRect GetSource() const override;
    QWidget* Widget() override;

    // True once the open file is in the media player; until then the first frame read from the
    // file is all there is to see.
    bool HasMedia() const { return m_mediaReady; }

private:
    void SetMode(const QString& mode, bool forceNotify = false);
    void OnTick();
    void OnMediaStatus(QMediaPlayer::MediaStatus status);
    void ReachEnd();
    void OnFrame(const QVideoFrame& frame);
    // Hands the open file to the media player, made on first use.
    void EnsureMedia();
    // Where the backend is asked to stand for the device's position.
    qint64 BackendPosition() const;

    // Made when the first file's first picture is on screen: starting the media framework and
    // the sound output takes long, and the window and a first picture need neither. The sink
    // outlives the player that draws into it.
    std::unique_ptr<QVideoSink> m_sink;
    std::unique_ptr<QMediaPlayer> m_player;
    std::unique_ptr<QAudioOutput> m_audio;
    QString m_path;
    bool m_mediaReady = false;
    float m_volume = 1.0f;
    CVideoSurface* m_video = nullptr;
    QTimer m_positionTimer;
    IVideoWindowOwner* m_owner = nullptr;
    QString m_mode = QStringLiteral("not ready");
    bool m_open = false;
    bool m_modePending = false;
    // Where the device stands while it does not play (seeks are asynchronous in the backend).
    qint64 m_position = 0;
    qint64 m_lastNotified = -1;
    qint64 m_playTo = -1;
    qint64 m_probedLength = 0;
    QSize m_frameSize;
    // The last file read by ReadFrameSize, with what was read.
    QString m_readPath;
    VideoFileInfo m_readInfo;
    QImage m_readStill;
    int m_activeMs = 50;
    int m_inactiveMs = 50;
};
