#include "PlayListFile.h"

#include "CCommandLine.h"

#include <QFile>
#include <QFileInfo>

bool IsAviRecording(const QString& path) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray head = file.read(12);
    return head.size() == 12 && head.startsWith("RIFF") && head.mid(8, 4) == "AVI ";
}

QStringList ReadPlayList(const QString& path) {
    // Looked at by content: a list file never begins with "RIFF", and a recording must not be
    // read whole as a list.
    if (IsAviRecording(path)) {
        return {QFileInfo(path).absoluteFilePath()};
    }
    return ReadFileList(path);
}

QStringList ReadPlayList(const QStringList& files) {
    if (files.size() <= 1) {
        return ReadPlayList(files.value(0));
    }
    QStringList playList;
    for (const QString& file : files) {
        // One that is no recording is named when it comes to be played, like any other.
        playList.append(QFileInfo(file).absoluteFilePath());
    }
    return playList;
}
