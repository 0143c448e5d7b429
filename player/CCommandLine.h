#pragma once

// The player's command line: the list file and the switches passed by the runner.

#include <QMap>
#include <QString>
#include <QStringList>

// Every switch seen, with the values that followed it; only the first occurrence is kept.
class CCommandLine {
public:
    explicit CCommandLine(const QStringList& arguments);

    // The first argument that does not begin with "-"; empty when none.
    const QString& ListFile() const { return m_listFile; }
    // Every argument before the first switch that does not begin with "-": the files named.
    const QStringList& Files() const { return m_files; }
    bool HasSwitch(const QString& name) const { return m_switches.contains(name); }
    bool HasAnySwitch() const { return !m_switches.isEmpty(); }
    // The switch's value; empty when the switch is absent or came without a value.
    QString Value(const QString& name) const;
    QStringList Values(const QString& name) const { return m_switches.value(name); }

    // A switch is longer than one character, begins with "-" and has no digit second ("-5" is a
    // value).
    static bool IsSwitch(const QString& argument);

private:
    QString m_listFile;
    QStringList m_files;
    QMap<QString, QStringList> m_switches;
};

// The settings the switches give; the defaults are those of a start without switches.
struct PlayerOptions {
    QString listFile;
    QStringList files; // every file named before the first switch
    bool anySwitch = false;
    bool autoPlay = false;       // -p
    bool exitAfterCount = false; // -x
    bool repeat = false;         // -r
    bool fullScreen = false;     // -f
    bool allExtracted = false;   // -g
    bool iconMode = false;       // -s
    int playCount = 0;           // -t
    int delay = 0;               // -d
    QString packagePath;         // -n
};

PlayerOptions ParsePlayerOptions(const QStringList& arguments);

// Decimal as the C library's atoi reads it: leading blanks, optional sign, digits; else 0.
int AtoI(const QString& text);
// Decimal with an optional minus sign and nothing before it (no blanks, no plus); else 0.
int SignedDecimal(const QString& text);

// The names of FileList.txt ("a.avi|b.avi||") joined to the list's folder; empty when the file
// cannot be read or begins with "|". A last name without its "|" still counts.
QStringList ReadFileList(const QString& listPath);
