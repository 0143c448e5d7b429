#pragma once

// The video window over Qt Multimedia: a QMediaPlayer drawing into a QVideoWidget with a
// QAudioOutput, keeping the stop/seek semantics of a media-control window and its own 50 ms
// position notification (the player's own positionChanged comes too seldom).

#include "IVideoWindow.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QObject>
#include <QTimer>

class QVideoWidget;

class CQtVideoWindow : public QObject, public IVideoWindow {
    Q_OBJECT
public:
    // The video widget is created inside `container`, which owns it.
    explicit CQtVideoWindow(QWidget* container);
    ~CQtVideoWindow() override;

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

private:
    void SetMode(const QString& mode, bool forceNotify = false);
    void OnTick();
    void OnMediaStatus(QMediaPlayer::MediaStatus status);
    void ReachEnd();

    QMediaPlayer m_player;
    QAudioOutput m_audio;
    QVideoWidget* m_video = nullptr;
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
    int m_activeMs = 50;
    int m_inactiveMs = 50;
};
