#pragma once

#include <QString>
#include <QStringList>

// The play list of the file named on the command line: a recording opened from the desktop
// ("open with") is a list of its own; any other file is read as FileList.txt.
QStringList ReadPlayList(const QString& path);
// Several files named together (a selection opened from a file manager) are the play list
// themselves, in the order given; one file is read as above.
QStringList ReadPlayList(const QStringList& files);

// True when the file begins like an AVI recording (a RIFF file of form "AVI ").
bool IsAviRecording(const QString& path);
