#pragma once

// The video window the view drives: the operations and notifications of a media-control window.
// Positions and lengths are in milliseconds once SetTimeFormatMs was called.

#include <QRect>
#include <QString>
#include <QtGlobal>

class QWidget;

// Receives the window's notifications; they arrive later, from the event loop, never from inside
// one of the window's operations.
class IVideoWindowOwner {
public:
    virtual ~IVideoWindowOwner() = default;
    virtual void OnNotifyMode() = 0; // the mode text changed
    virtual void OnNotifyPos() = 0;  // the position changed
};

class IVideoWindow {
public:
    virtual ~IVideoWindow() = default;

    virtual void SetOwner(IVideoWindowOwner* owner) = 0;
    // Period of the position notification while active and while inactive.
    virtual void SetTimers(int activeMs, int inactiveMs) = 0;

    // 0 on success, as the window's open command answers.
    virtual int Open(const QString& path) = 0;
    virtual void SetTimeFormatMs() = 0;
    // Seeking stops the device at the new position (mode "stopped").
    virtual void Seek(qint64 position) = 0;
    virtual void SeekToStart() = 0;
    virtual void SeekToEnd() = 0;
    // Plays from a position to the end; from the current position up to a position.
    virtual void PlayFrom(qint64 position) = 0;
    virtual void PlayTo(qint64 position) = 0;
    // Pauses a playing device; a stopped device stays stopped.
    virtual void Pause() = 0;
    // Stops where it is.
    virtual void Stop() = 0;
    virtual void Close() = 0;

    virtual qint64 GetPosition() const = 0;
    virtual qint64 GetLength() const = 0;
    virtual qint64 GetEnd() const = 0;
    // "stopped", "playing", "paused", "not ready".
    virtual QString GetMode() const = 0;
    // 0 to 1000.
    virtual int GetVolume() const = 0;
    virtual void SetVolume(int volume) = 0;
    // The picture's rectangle; empty when the file has no picture.
    virtual QRect GetSource() const = 0;

    // The widget that shows the picture; null when there is none (tests).
    virtual QWidget* Widget() = 0;
};
