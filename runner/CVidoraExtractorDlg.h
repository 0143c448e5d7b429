#pragma once

#include "CSelfExtractor.h"

#include <QDialog>
#include <QPointer>
#include <QProcess>
#include <memory>
#include <set>
#include <string>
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
    void OnEventAll(int event, const ExtractEventData& data);
    void OnEventSingle(int event, const ExtractEventData& data);
    int ExtractEverything();
    int ExtractPlayerThumbnailsAndFirstVideo();
    void WriteFileList();
    Outcome StartPlayerAndWait();
    void CleanUp();
    void SetProgress(int value);

    std::unique_ptr<Ui::CVidoraExtractorDlg> m_ui;
    QPointer<QDialog> m_prompt;
    QPointer<QProcess> m_player;
    IRunnerUi& m_runnerUi;
    CSelfExtractor m_extractor;
    PackageSettings m_settings;
    QString m_tempFolder;
    std::string m_playerName;
    bool m_playerWritten = false;
    std::vector<std::string> m_videoList;
    std::set<std::string> m_begunNames; // every entry whose file may exist
    int m_state = 0;
    int m_thumbnailCount = 0;
    int m_videoTotal = 0;
    bool m_stopRequested = false;
};
