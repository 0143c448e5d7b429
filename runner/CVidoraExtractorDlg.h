#pragma once

#include "CSelfExtractor.h"

#include <QDialog>
#include <QPointer>
#include <QProcess>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

class IRunnerUi;

namespace Ui {
class CVidoraExtractorDlg;
}

// The progress dialog, which drives the whole run: temporary folder, password, extraction,
// FileList.txt, the player and the clean-up afterwards.
class CVidoraExtractorDlg : public QDialog {
    Q_OBJECT

public:
    enum class Outcome {
        NotRun,
        NoTempFolder,
        BadPackage,
        PasswordCancelled,
        Cancelled,
        PlayerNotWritten,
        PlayerNotStarted,
        PlayerEnded,
    };

    // `ownPath` is the package: the runner's own program file, or the file it was given.
    CVidoraExtractorDlg(std::string ownPath, IRunnerUi& ui, QWidget* parent = nullptr);
    ~CVidoraExtractorDlg() override;

    // Runs once; returns when the player has ended and everything written has been deleted.
    Outcome Run();

    // The folder of this run, with its trailing "/"; empty before it is made.
    const QString& TempFolder() const { return m_tempFolder; }

public slots:
    // Cancel, Escape or closing: the extraction stops at its next step.
    void reject() override;
    // The program is told to stop: cancel whatever is under way, end the player, clean up.
    void RequestStop();

private:
    // One entry to write while the dialog shows.
    struct Step {
        int index;
        enum Kind { Player, Thumbnail, Video } kind;
    };

    void PlanSteps();
    int RunSteps();
    // The recordings are extracted while the player already starts and plays: each under
    // its name + ".part" (made empty before the player starts, so that it knows what is coming),
    // renamed when whole; a damaged one gets its mark instead.
    void StartBackground();
    void StopBackground();
    static void ExtractInBackground(std::string package, std::string folder,
                                    std::vector<std::pair<int, std::string>> entries);
    void OnEvent(const Step& step, int event, const ExtractEventData& data);
    void ShowProgress(std::uint64_t consumedOfCurrent);
    // A recording whose stream is damaged stays in the list: a marker beside it tells the player,
    // which names it and goes on with the next.
    void MarkDamaged(const std::string& name, int result);
    void WriteFileList();
    Outcome StartPlayerAndWait();
    void CleanUp();
    std::string EntryName(int index) const;
    void ShowFailure(const QString& text);
    QString PackageFailureText(int result, const QString& package) const;
    QString PlayerFailureText(int result) const;

    std::unique_ptr<Ui::CVidoraExtractorDlg> m_ui;
    QPointer<QDialog> m_prompt;
    QPointer<QProcess> m_player;
    IRunnerUi& m_runnerUi;
    CSelfExtractor m_extractor;
    PackageSettings m_settings;
    QString m_tempFolder;
    std::string m_playerName;
    std::vector<std::string> m_videoList;
    std::vector<Step> m_steps;
    std::vector<std::pair<int, std::string>> m_background; // entry index and name
    std::thread m_backgroundThread;
    std::set<std::string> m_begunNames; // every name whose file may exist
    // The progress bar runs over the compressed bytes of every step.
    std::uint64_t m_totalBytes = 0;
    std::uint64_t m_doneBytes = 0;
    int m_videosBegun = 0;
    int m_videoTotal = 0;
    bool m_stopRequested = false;
};
