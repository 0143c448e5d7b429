/*
 * Takes a package from opening to clean-up. Run makes the temporary folder, reads the directory,
 * asks for a password if one is set, extracts what the player needs first, then starts the player
 * beside a thread that extracts recordings. PlanSteps divides the entries between m_steps, which
 * RunSteps works through in the dialog's thread, and m_background, which goes to
 * ExtractInBackground. Both sides share the static cancel flag of CSelfExtractor. File names are
 * gathered in m_begunNames for CleanUp, which must not run before the thread has been joined.
 */
#include "CVidoraExtractorDlg.h"

#include "CPasswordDLG.h"
#include "IRunnerUi.h"
#include "PlayerCommand.h"
#include "RunnerTexts.h"
#include "ui_CVidoraExtractorDlg.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <cstdio>
#include <utility>

// QT_LOGGING_RULES="vidora.runner.info=true": the steps up to the player's start, to time them.
Q_LOGGING_CATEGORY(lcRunner, "vidora.runner", QtWarningMsg)

namespace {

// Names and paths go between Qt and the file system in the file system's encoding.
QString fromLocal(const std::string& s) {
    return QFile::decodeName(QByteArray(s.data(), static_cast<qsizetype>(s.size())));
}

std::string toLocal(const QString& s) {
    return QFile::encodeName(s).toStdString();
}

} // namespace

CVidoraExtractorDlg::CVidoraExtractorDlg(std::string ownPath, IRunnerUi& ui, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CVidoraExtractorDlg>()), m_runnerUi(ui),
      m_extractor(std::move(ownPath)) {
    m_ui->setupUi(this);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &CVidoraExtractorDlg::reject);
}

CVidoraExtractorDlg::~CVidoraExtractorDlg() {
    // Destroying a std::thread that is still joinable would terminate the program. After a normal
    // run the thread is already joined and this does nothing.
    StopBackground();
}

void CVidoraExtractorDlg::reject() {
    CSelfExtractor::SetCancelFlag(1);
    QDialog::reject();
}

void CVidoraExtractorDlg::RequestStop() {
    CSelfExtractor::SetCancelFlag(1);
    // Kept apart from the cancel flag, so that Run can tell after the password prompt that a stop
    // was requested, even if the prompt was accepted.
    m_stopRequested = true;
    // The QPointer turns null when the prompt, a local object in Run, is destroyed.
    if (m_prompt) {
        m_prompt->reject();
    }
    // A message waiting for the user does not hold the program up either.
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != this) {
        modal->close();
    }
    // This only asks the player to end. The loop in StartPlayerAndWait goes on until the process
    // has really finished, and Run then cleans up as usual.
    if (m_player && m_player->state() != QProcess::NotRunning) {
        m_player->terminate();
    }
}

CVidoraExtractorDlg::Outcome CVidoraExtractorDlg::Run() {
    qCInfo(lcRunner, "started");
    // The flag is static, so a value left from earlier use could cancel this run at once.
    CSelfExtractor::SetCancelFlag(0);
    setWindowIcon(style()->standardIcon(QStyle::SP_MediaPlay));

    m_tempFolder = CreateTempFolder(SystemTempPath());
    if (m_tempFolder.isEmpty()) {
        m_runnerUi.ShowMessage(nullptr, QMessageBox::NoIcon, RunnerTexts::kProgramName,
                               RunnerTexts::kNoTempFolder);
        return Outcome::NoTempFolder;
    }
    m_tempFolder += QLatin1Char('/');

    // The settings and the entry list used below come from this call, so nothing may read them
    // before it has succeeded.
    const int read = m_extractor.ReadDirectory(m_extractor.OwnPath());
    if (read != EX_OK) {
        // Nothing can be extracted and there is no player to start.
        const QString text = PackageFailureText(read, fromLocal(m_extractor.OwnPath()));
        std::fprintf(stderr, "vidorashow: %s is not a readable package (%d): %s\n",
                     m_extractor.OwnPath().c_str(), read, qPrintable(text));
        // Before the message, so that the folder does not stay on disk while the box waits for an
        // answer.
        CleanUp();
        ShowFailure(text);
        return Outcome::BadPackage;
    }
    m_settings = m_extractor.Settings();
    qCInfo(lcRunner, "package directory read");

    if (m_settings.packageFlags & PK_PASSWORD) {
        CPasswordDLG prompt(m_settings.password, m_runnerUi, this);
        m_prompt = &prompt;
        // The request to stop is tested as well, since it can arrive although the prompt was
        // accepted.
        if (m_runnerUi.ExecDialog(prompt) != QDialog::Accepted || m_stopRequested) {
            CleanUp(); // the folder is still empty
            return Outcome::PasswordCancelled;
        }
    }

    show();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // rect().center() is measured from the dialog's own corner, so the difference is the
        // corner's new position: a screen centre of 960,540 and a dialog centre of 200,75 give
        // 760,465.
        move(screen->availableGeometry().center() - rect().center());
    }
    // Paints at once, because the extraction that follows occupies this thread and events are
    // handled only when OnEvent is called.
    repaint();

    PlanSteps();
    const int result = RunSteps();
    // Cancel pressed during the very last step is honoured too.
    if (result == EX_CANCELLED || CSelfExtractor::CancelFlag() != 0 || m_stopRequested) {
        CleanUp();
        return Outcome::Cancelled;
    }
    if (result != EX_OK) {
        // A damaged or refused player entry is never started.
        std::fprintf(stderr, "vidorashow: the player %s (%d)\n",
                     result == EX_BAD_DATA ? "entry is damaged" : "could not be written", result);
        hide(); // the message stands alone, not over a progress bar
        CleanUp();
        ShowFailure(PlayerFailureText(result));
        return Outcome::PlayerNotWritten;
    }
    qCInfo(lcRunner, "player entry written");
    // The list must be written before the player starts, as its path is one of the player's
    // arguments.
    WriteFileList();
    StartBackground();
    const Outcome outcome = StartPlayerAndWait();
    // The thread has to be joined before the clean-up: while running it could still create or
    // rename files after their names had been dealt with, and the folder would then not be empty.
    StopBackground();
    CleanUp();
    return outcome;
}

void CVidoraExtractorDlg::StartBackground() {
    if (m_background.empty()) {
        return;
    }
    for (const auto& [index, name] : m_background) {
        QFile part(m_tempFolder + fromLocal(name + std::string(kPartSuffix)));
        part.open(QIODevice::WriteOnly | QIODevice::Truncate);
        // A recording can be on disk under three names: whole, in part or as a damage mark. All
        // three are noted before the thread starts, so the set is used by the dialog's thread
        // alone.
        m_begunNames.insert(name);
        m_begunNames.insert(name + std::string(kPartSuffix));
        m_begunNames.insert(name + std::string(kDamagedSuffix));
    }
    // std::thread copies its arguments and the function is static, so the thread works on its own
    // strings and list and touches no member of the dialog.
    m_backgroundThread = std::thread(&CVidoraExtractorDlg::ExtractInBackground,
                                     m_extractor.OwnPath(), toLocal(m_tempFolder), m_background);
}

void CVidoraExtractorDlg::StopBackground() {
    // False when no thread was started or it was joined before, so a second call has no effect.
    if (m_backgroundThread.joinable()) {
        // The player has ended: what it did not wait for is not needed any more.
        CSelfExtractor::SetCancelFlag(1);
        m_backgroundThread.join();
    }
}

void CVidoraExtractorDlg::ExtractInBackground(std::string package, std::string folder,
                                              std::vector<std::pair<int, std::string>> entries) {
    // The player starting beside this thread needs the processor more: its first picture wants
    // only the start of the first recording, which comes long before the rest.
    LowerThisThreadsPriority(5);
    // An extractor of its own, so that m_extractor is not used from two threads.
    CSelfExtractor extractor(package);
    for (const auto& [index, name] : entries) {
        const std::string part = name + std::string(kPartSuffix);
        // No event callback is passed: the callback would update widgets, which Qt allows only in
        // the GUI thread.
        const int result = extractor.ExtractEntryAs(index, folder, part, package, nullptr);
        if (result == EX_CANCELLED) {
            // The unfinished part stays behind here; CleanUp removes it, since StartBackground
            // noted its name.
            return;
        }
        const std::string partPath = folder + part;
        const std::string path = folder + name;
        if (result == EX_OK) {
            // Within one folder the rename happens in a single step, so the final name never
            // stands for a half-written recording.
            std::rename(partPath.c_str(), path.c_str());
            continue;
        }
        std::fprintf(stderr, "vidorashow: the recording %s %s (%d); the player will skip it\n",
                     name.c_str(), result == EX_BAD_DATA ? "is damaged" : "could not be written",
                     result);
        // The mark first, so that the player always finds the part or the mark.
        if (result == EX_BAD_DATA) {
            // The empty file is the whole message; only its name counts. A recording that failed
            // for another reason gets no mark and just loses its part.
            std::FILE* mark = std::fopen((path + std::string(kDamagedSuffix)).c_str(), "wb");
            if (mark != nullptr) {
                std::fclose(mark);
            }
        }
        std::remove(partPath.c_str());
    }
}

void CVidoraExtractorDlg::PlanSteps() {
    const auto& entries = m_extractor.Info().entries;
    const int count = static_cast<int>(m_extractor.Info().count);
    m_playerName = EntryName(count - 1);
    // The player is the last entry in the package but the first step, so a failure there ends the
    // run before time goes into thumbnails.
    m_steps = {{count - 1, Step::Player}};
    if (m_settings.packageFlags & PK_ALL_EXTRACTED) {
        m_videoTotal = count - 1;
        // Runs from the highest index down, which also sets the order of the list and of the
        // background work: with 4 entries the player is 3, and 2, 1, 0 follow.
        for (int k = count - 2; k >= 0; --k) {
            const std::string name = EntryName(k);
            if (IsThumbnailName(name)) {
                // Not shown by a player that makes its pictures from the videos.
                if (IsPlainEntryName(name)) {
                    m_background.emplace_back(k, name);
                }
                continue;
            }
            // A refused name is never on disk; it must not reach the list or the clean-up.
            if (!IsPlainEntryName(name)) {
                continue;
            }
            m_videoList.push_back(name);
            // The player starts at once and shows the first recording's first picture while
            // the rest of it still comes: every recording is extracted in the background.
            m_background.emplace_back(k, name);
        }
    } else {
        // Here the package holds n videos, then n thumbnails, then the player. With 7 entries n is
        // 3: videos 0 to 2, thumbnails 3 to 5, player 6. The loop visits 5, 4, 3.
        const int n = (count - 1) / 2;
        m_videoTotal = n;
        for (int k = count - 2; k >= n; --k) {
            const std::string name = EntryName(k);
            if (IsPlainEntryName(name)) {
                // The list is made from the thumbnails' names, so "clip.bmp" stands for
                // "clip.avi".
                m_videoList.push_back(ReplaceExtension(name, ".avi"));
            }
            m_steps.push_back({k, Step::Thumbnail});
        }
        // The first video comes in the background while the player starts; the others stay in
        // the package and the player extracts them when first played.
        if (n > 0) {
            // The thumbnails are listed from the highest index down, so the first video in the
            // list is the last one in the package: index 2 in the example above.
            const std::string name = EntryName(n - 1);
            if (IsPlainEntryName(name)) {
                m_background.emplace_back(n - 1, name);
            }
        }
    }
    m_totalBytes = 0;
    for (const Step& step : m_steps) {
        // Background recordings are left out of the sum. A player of 300 bytes and two thumbnails
        // of 50 give a total of 400.
        m_totalBytes += entries[static_cast<std::size_t>(step.index)].compressedSize;
    }
}

int CVidoraExtractorDlg::RunSteps() {
    const std::string folder = toLocal(m_tempFolder);
    const std::string& package = m_extractor.OwnPath();
    for (const Step& step : m_steps) {
        const std::string name = EntryName(step.index);
        const int result =
            m_extractor.ExtractEntry(step.index, folder, package,
                                     [this, &step](int event, const ExtractEventData& data, void*) {
                                         OnEvent(step, event, data);
                                     });
        // Added after a failure too, so that the bar still reaches its end when a thumbnail is
        // skipped.
        m_doneBytes +=
            m_extractor.Info().entries[static_cast<std::size_t>(step.index)].compressedSize;
        ShowProgress(0);
        if (result == EX_CANCELLED || result == EX_OK) {
            if (result == EX_CANCELLED) {
                return result;
            }
            continue;
        }
        switch (step.kind) {
        case Step::Player:
            // Without the player the remaining steps are pointless, so its error goes straight
            // back to Run.
            return result;
        case Step::Thumbnail:
            // A damaged thumbnail costs only its picture: the list shows the "no picture" mark.
            std::fprintf(stderr, "vidorashow: thumbnail %s could not be extracted (%d)\n",
                         name.c_str(), result);
            // Removes what a failed extraction may have left, so that it is not taken for a usable
            // picture.
            if (IsPlainEntryName(name)) {
                QFile::remove(m_tempFolder + fromLocal(name));
            }
            break;
        case Step::Video:
            MarkDamaged(name, result);
            break;
        }
    }
    // Failed thumbnails do not change the result, so any error Run receives from here concerns the
    // player.
    return EX_OK;
}

void CVidoraExtractorDlg::MarkDamaged(const std::string& name, int result) {
    const bool damaged = result == EX_BAD_DATA;
    std::fprintf(stderr, "vidorashow: the recording %s %s (%d); the player will skip it\n",
                 name.c_str(), damaged ? "is damaged" : "could not be written", result);
    if (!IsPlainEntryName(name)) {
        return;
    }
    QFile::remove(m_tempFolder + fromLocal(name));
    if (damaged) {
        const std::string marker = name + std::string(kDamagedSuffix);
        m_begunNames.insert(marker);
        QFile file(m_tempFolder + fromLocal(marker));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    }
}

QString CVidoraExtractorDlg::PackageFailureText(int result, const QString& package) const {
    switch (result) {
    case EX_BAD_SIGNATURE:
        // One result code covers three situations, so the file is examined again to choose the
        // text. For NotAPackage the break leaves only the inner switch and leads to the return
        // below it.
        switch (ClassifyUnreadablePackage(m_extractor.OwnPath())) {
        case PackageDefect::Incomplete:
            return RunnerTexts::kPackageIncomplete.arg(package);
        case PackageDefect::Damaged:
            return RunnerTexts::kPackageDamaged.arg(package);
        case PackageDefect::NotAPackage:
            break;
        }
        return RunnerTexts::kNotAPackage.arg(package);
    case EX_EMPTY:
        return RunnerTexts::kPackageEmpty.arg(package);
    default:
        return RunnerTexts::kPackageUnreadable.arg(package);
    }
}

QString CVidoraExtractorDlg::PlayerFailureText(int result) const {
    // Only a failed write names the temporary folder; every other code is reported as damage to
    // the package.
    if (result == EX_OUTPUT_FAILED) {
        return RunnerTexts::kPlayerNotWritten.arg(m_tempFolder);
    }
    return RunnerTexts::kPlayerDamaged.arg(fromLocal(m_extractor.OwnPath()));
}

void CVidoraExtractorDlg::ShowFailure(const QString& text) {
    // Without a shown dialog to sit on, the box is centred on the screen.
    m_runnerUi.ShowMessage(isVisible() ? this : nullptr, QMessageBox::Critical,
                           RunnerTexts::kProgramName, text);
}

std::string CVidoraExtractorDlg::EntryName(int index) const {
    const auto& entries = m_extractor.Info().entries;
    // An index outside the directory gives an empty name instead of reading beyond the entries.
    return index >= 0 && static_cast<std::size_t>(index) < entries.size()
               ? entries[static_cast<std::size_t>(index)].name
               : std::string();
}

void CVidoraExtractorDlg::OnEvent(const Step& step, int event, const ExtractEventData& data) {
    // RunSteps keeps the GUI thread busy, so this call is what lets the Cancel button and a
    // request to stop take effect during extraction.
    m_runnerUi.ProcessEvents();
    if (event == EV_ENTRY_BEGIN) {
        // Noted when the entry begins rather than when it ends, so that CleanUp also removes a
        // file left half-written.
        m_begunNames.insert(std::string(data.name));
        m_ui->fileLine->setText(fromLocal(std::string(data.name)));
        switch (step.kind) {
        case Step::Player:
            m_ui->captionLine->setText(RunnerTexts::kLoadingPlayer);
            break;
        case Step::Thumbnail:
            m_ui->captionLine->setText(RunnerTexts::kLoadingThumbnails);
            break;
        case Step::Video:
            ++m_videosBegun;
            m_ui->captionLine->setText(
                (m_settings.packageFlags & PK_ALL_EXTRACTED)
                    ? RunnerTexts::kLoadingVideoOf.arg(m_videosBegun).arg(m_videoTotal)
                    : RunnerTexts::kLoadingVideo);
            break;
        }
    } else if (event == EV_ENTRY_PROGRESS) {
        ShowProgress(data.consumed);
    }
}

void CVidoraExtractorDlg::ShowProgress(std::uint64_t consumedOfCurrent) {
    // One bar over every byte to extract, not one per file.
    const std::uint64_t done = m_doneBytes + consumedOfCurrent;
    // With 400 bytes in total, 300 done and 25 consumed of the current entry, this gives 325 * 100
    // / 400 = 81. A total of zero counts as complete and avoids the division.
    const int percent =
        m_totalBytes == 0
            ? 100
            : static_cast<int>(std::min<std::uint64_t>(100, done * 100 / m_totalBytes));
    m_ui->progressBar->setValue(percent);
    m_ui->percentLine->setText(RunnerTexts::kPercentComplete.arg(percent));
}

void CVidoraExtractorDlg::WriteFileList() {
    QFile list(m_tempFolder + fromLocal(std::string(kFileListName)));
    if (list.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // The names go in as PlanSteps gathered them, highest index first and without the refused
        // ones.
        const std::string bytes = FormatFileList(m_videoList);
        list.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
}

CVidoraExtractorDlg::Outcome CVidoraExtractorDlg::StartPlayerAndWait() {
    QProcess player;
    // The player's output appears on the runner's own standard output and error streams.
    player.setProcessChannelMode(QProcess::ForwardedChannels);
    player.setProgram(m_tempFolder + fromLocal(m_playerName));
    player.setArguments(PlayerArguments(m_tempFolder + fromLocal(std::string(kFileListName)),
                                        m_settings, fromLocal(m_extractor.OwnPath())));
    hide();
    // Waiting in an event loop (no time limit) lets a request to stop reach the player.
    QEventLoop wait;
    connect(&player, &QProcess::finished, &wait, &QEventLoop::quit);
    // A process that never started sends no finished signal, so this case has to end the loop
    // itself. A crash is followed by finished and needs nothing here.
    connect(&player, &QProcess::errorOccurred, &wait, [&wait](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            wait.quit();
        }
    });
    m_player = &player;
    player.start();
    qCInfo(lcRunner, "player started");
    // A failed start may already be reported inside start(), when quitting the loop has no effect
    // yet. Without this test the wait would then never end.
    if (player.state() != QProcess::NotRunning) {
        wait.exec();
    }
    m_player = nullptr;
    // A player that started and crashed later has a different error and counts as ended.
    if (player.error() == QProcess::FailedToStart) {
        std::fprintf(stderr, "vidorashow: the player could not be started: %s\n",
                     qPrintable(player.errorString()));
        ShowFailure(RunnerTexts::kPlayerNotStarted.arg(player.errorString()));
        return Outcome::PlayerNotStarted;
    }
    return Outcome::PlayerEnded;
}

void CVidoraExtractorDlg::CleanUp() {
    std::set<std::string> names = m_begunNames;
    names.insert(m_playerName);
    // The player may have extracted further recordings into the folder by itself, so the names
    // come from the list as well as from what the runner began.
    for (const std::string& video : m_videoList) {
        names.insert(video);
        names.insert(video + std::string(kDamagedSuffix));
        names.insert(video + std::string(kPartSuffix));
        if (!(m_settings.packageFlags & PK_ALL_EXTRACTED)) {
            // Gives back the thumbnail's name, "clip.bmp" for "clip.avi".
            names.insert(ReplaceExtension(video, ".bmp"));
        }
    }
    names.insert(std::string(kFileListName));
    QDir folder(m_tempFolder);
    for (const std::string& name : names) {
        // Only names that stay inside the folder.
        if (IsPlainEntryName(name)) {
            folder.remove(fromLocal(name));
        }
    }
    // rmdir removes only an empty folder, so a file that is not among the collected names stays,
    // and the folder with it.
    folder.rmdir(m_tempFolder);
}

#include "moc_CVidoraExtractorDlg.cpp"
