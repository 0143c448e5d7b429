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
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <cstdio>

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

CVidoraExtractorDlg::~CVidoraExtractorDlg() = default;

void CVidoraExtractorDlg::reject() {
    CSelfExtractor::SetCancelFlag(1);
    QDialog::reject();
}

void CVidoraExtractorDlg::RequestStop() {
    CSelfExtractor::SetCancelFlag(1);
    m_stopRequested = true;
    if (m_prompt) {
        m_prompt->reject();
    }
    // A message waiting for the user does not hold the program up either.
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != this) {
        modal->close();
    }
    if (m_player && m_player->state() != QProcess::NotRunning) {
        m_player->terminate();
    }
}

CVidoraExtractorDlg::Outcome CVidoraExtractorDlg::Run() {
    CSelfExtractor::SetCancelFlag(0);
    setWindowIcon(style()->standardIcon(QStyle::SP_MediaPlay));

    m_tempFolder = CreateTempFolder(SystemTempPath());
    if (m_tempFolder.isEmpty()) {
        m_runnerUi.ShowMessage(this, QMessageBox::NoIcon, RunnerTexts::kProgramName,
                               RunnerTexts::kNoTempFolder);
        return Outcome::NoTempFolder;
    }
    m_tempFolder += QLatin1Char('/');

    const int read = m_extractor.ReadDirectory(m_extractor.OwnPath());
    if (read != EX_OK) {
        // Nothing can be extracted and there is no player to start.
        std::fprintf(stderr, "vidorashow: %s is not a readable package (%d)\n",
                     m_extractor.OwnPath().c_str(), read);
        CleanUp();
        ShowFailure(PackageFailureText(read, fromLocal(m_extractor.OwnPath())));
        return Outcome::BadPackage;
    }
    m_settings = m_extractor.Settings();
    const std::uint32_t count = m_extractor.Info().count;

    if (m_settings.packageFlags & PK_PASSWORD) {
        CPasswordDLG prompt(m_settings.password, m_runnerUi, this);
        m_prompt = &prompt;
        if (m_runnerUi.ExecDialog(prompt) != QDialog::Accepted || m_stopRequested) {
            CleanUp(); // the folder is still empty
            return Outcome::PasswordCancelled;
        }
    }

    show();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    repaint();

    int result;
    if (m_settings.packageFlags & PK_ALL_EXTRACTED) {
        m_videoTotal = static_cast<int>(count) - 1;
        result = ExtractEverything();
    } else {
        m_videoTotal = static_cast<int>((count - 1) / 2);
        result = ExtractPlayerThumbnailsAndFirstVideo();
    }
    // Cancel pressed during the very last step is honoured too.
    if (result == EX_CANCELLED || CSelfExtractor::CancelFlag() != 0 || m_stopRequested) {
        CleanUp();
        return Outcome::Cancelled;
    }
    if (!m_playerWritten) {
        // A damaged or refused player entry is never started.
        std::fprintf(stderr, "vidorashow: the player could not be extracted (%d)\n", result);
        CleanUp();
        ShowFailure(RunnerTexts::kPlayerNotExtracted.arg(fromLocal(m_extractor.OwnPath())));
        return Outcome::PlayerNotWritten;
    }
    if (!m_leftOut.empty()) {
        QStringList names;
        for (const std::string& name : m_leftOut) {
            std::fprintf(stderr, "vidorashow: %s could not be extracted and is left out\n",
                         name.c_str());
            names << fromLocal(name);
        }
        // The extraction is over: the message stands alone, not over a finished progress bar.
        hide();
        m_runnerUi.ShowMessage(this, QMessageBox::Warning, RunnerTexts::kProgramName,
                               RunnerTexts::kRecordingsLeftOut.arg(names.join(QLatin1Char('\n'))));
    }
    WriteFileList();
    const Outcome outcome = StartPlayerAndWait();
    CleanUp();
    return outcome;
}

int CVidoraExtractorDlg::ExtractEverything() {
    const int result = m_extractor.ExtractAll(
        toLocal(m_tempFolder),
        [this](int event, const ExtractEventData& data, void*) { OnEventAll(event, data); });
    if (result == EX_CANCELLED) {
        return result;
    }
    // A recording that was begun but never written whole stays out of the list.
    for (auto it = m_videoList.begin(); it != m_videoList.end();) {
        if (m_writtenNames.count(*it) == 0) {
            LeaveOut(*it);
            it = m_videoList.erase(it);
        } else {
            ++it;
        }
    }
    return result;
}

void CVidoraExtractorDlg::LeaveOut(const std::string& name) {
    m_leftOut.push_back(name);
    if (IsPlainEntryName(name)) {
        QFile::remove(m_tempFolder + fromLocal(name));
    }
}

QString CVidoraExtractorDlg::PackageFailureText(int result, const QString& package) {
    switch (result) {
    case EX_BAD_SIGNATURE:
        return RunnerTexts::kNotAPackage.arg(package);
    case EX_EMPTY:
        return RunnerTexts::kPackageEmpty.arg(package);
    default:
        return RunnerTexts::kPackageUnreadable.arg(package);
    }
}

void CVidoraExtractorDlg::ShowFailure(const QString& text) {
    m_runnerUi.ShowMessage(this, QMessageBox::Critical, RunnerTexts::kProgramName, text);
}

int CVidoraExtractorDlg::ExtractPlayerThumbnailsAndFirstVideo() {
    const int count = static_cast<int>(m_extractor.Info().count);
    const int n = m_videoTotal;
    const std::string folder = toLocal(m_tempFolder);
    const std::string& package = m_extractor.OwnPath();
    const ExtractProgressCallback single = [this](int event, const ExtractEventData& data, void*) {
        OnEventSingle(event, data);
    };

    int result = m_extractor.ExtractEntry(count - 1, folder, package, single);
    if (result != EX_OK) {
        return result;
    }
    m_playerWritten = true;
    m_ui->captionLine->setText(RunnerTexts::kLoadingThumbnails);
    for (int k = count - 2; k >= n; --k) {
        result = m_extractor.ExtractEntry(k, folder, package, single);
        if (result == EX_CANCELLED) {
            return result;
        }
        if (result != EX_OK) {
            // A damaged thumbnail costs only its picture: the list shows the "no picture" mark.
            const std::string name = EntryName(k);
            std::fprintf(stderr, "vidorashow: thumbnail %s could not be extracted (%d)\n",
                         name.c_str(), result);
            if (IsPlainEntryName(name)) {
                QFile::remove(m_tempFolder + fromLocal(name));
            }
            result = EX_OK;
        }
    }
    if (n > 0) {
        m_ui->captionLine->setText(RunnerTexts::kLoadingVideo);
    }
    // The player expects the first video of its list on disk and finds the others by their place
    // from the end of the package: a damaged first video is left out and the next one taken,
    // which keeps both true.
    for (int k = n - 1; k >= 0; --k) {
        result = m_extractor.ExtractEntry(k, folder, package, single);
        if (result == EX_OK || result == EX_CANCELLED) {
            return result;
        }
        const std::string name = EntryName(k);
        const auto listed = std::find(m_videoList.begin(), m_videoList.end(), name);
        if (listed != m_videoList.end()) {
            m_videoList.erase(listed);
        } else if (!m_videoList.empty()) {
            m_videoList.erase(m_videoList.begin());
        }
        LeaveOut(name);
    }
    return result;
}

std::string CVidoraExtractorDlg::EntryName(int index) const {
    const auto& entries = m_extractor.Info().entries;
    return index >= 0 && static_cast<std::size_t>(index) < entries.size()
               ? entries[static_cast<std::size_t>(index)].name
               : std::string();
}

void CVidoraExtractorDlg::SetProgress(int value) {
    m_ui->progressBar->setValue(value);
}

void CVidoraExtractorDlg::OnEventAll(int event, const ExtractEventData& data) {
    m_runnerUi.ProcessEvents();
    const std::string name(data.name);
    if (event == EV_ENTRY_BEGIN) {
        m_begunNames.insert(name);
        if (m_state == 0) {
            m_playerName = name;
            m_state = 1;
        } else if (IsThumbnailName(name)) {
            ++m_thumbnailCount;
            m_ui->captionLine->setText(RunnerTexts::kLoadingThumbnails);
        } else {
            // A refused name is never on disk; it must not reach the list or the clean-up.
            if (IsPlainEntryName(name)) {
                m_videoList.push_back(name);
            }
            ++m_state;
            m_ui->captionLine->setText(
                RunnerTexts::kLoadingVideoOf.arg(m_state - 1).arg(m_videoTotal));
        }
    } else if (event == EV_ENTRY_WRITTEN) {
        m_writtenNames.insert(name);
        if (m_state == 1 && name == m_playerName) {
            m_playerWritten = true;
        }
    } else if (event == EV_ENTRY_PROGRESS) {
        if (m_state == 1) {
            SetProgress(m_videoTotal > 0 ? m_thumbnailCount * 100 / m_videoTotal : 0);
        } else {
            SetProgress(static_cast<int>(data.percent));
            m_ui->percentLine->setText(RunnerTexts::kPercentComplete.arg(data.percent));
        }
    }
}

void CVidoraExtractorDlg::OnEventSingle(int event, const ExtractEventData& data) {
    m_runnerUi.ProcessEvents();
    if (event == EV_ENTRY_BEGIN) {
        const std::string name(data.name);
        m_begunNames.insert(name);
        if (IsThumbnailName(name)) {
            ++m_thumbnailCount;
            if (IsPlainEntryName(name)) {
                m_videoList.push_back(ReplaceExtension(name, ".avi"));
            }
        } else if (m_playerName.empty()) {
            m_playerName = name;
        }
    } else if (event == EV_ENTRY_PROGRESS) {
        SetProgress(m_videoTotal > 0 ? m_thumbnailCount * 100 / m_videoTotal : 0);
    }
}

void CVidoraExtractorDlg::WriteFileList() {
    QFile list(m_tempFolder + fromLocal(std::string(kFileListName)));
    if (list.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const std::string bytes = FormatFileList(m_videoList);
        list.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
}

CVidoraExtractorDlg::Outcome CVidoraExtractorDlg::StartPlayerAndWait() {
    QProcess player;
    player.setProcessChannelMode(QProcess::ForwardedChannels);
    player.setProgram(m_tempFolder + fromLocal(m_playerName));
    player.setArguments(PlayerArguments(m_tempFolder + fromLocal(std::string(kFileListName)),
                                        m_settings, fromLocal(m_extractor.OwnPath())));
    hide();
    // Waiting in an event loop (no time limit) lets a request to stop reach the player.
    QEventLoop wait;
    connect(&player, &QProcess::finished, &wait, &QEventLoop::quit);
    connect(&player, &QProcess::errorOccurred, &wait, [&wait](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            wait.quit();
        }
    });
    m_player = &player;
    player.start();
    if (player.state() != QProcess::NotRunning) {
        wait.exec();
    }
    m_player = nullptr;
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
    for (const std::string& video : m_videoList) {
        names.insert(video);
        if (!(m_settings.packageFlags & PK_ALL_EXTRACTED)) {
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
    folder.rmdir(m_tempFolder);
}
