/*
 * Runs one package extraction behind a dialog and translates its result code into an
 * ExtractOutcome. Extract executes the dialog, the first show event queues Run, and Run extracts
 * in the same thread, with the extractor's callback pumping events so that the window repaints and
 * Cancel works. A cancel therefore arrives in reject() while Run is still on the stack: it raises
 * the extractor's static flag and hides the dialog, and Extract reads the result after Run has
 * returned.
 */
#include "CDlgExtractFile.h"

#include "ui_CDlgExtractFile.h"

#include "CSelfExtractor.h"
#include "PlayerTexts.h"
#include "UCVDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

CDlgExtractFile::CDlgExtractFile(int entryIndex, const QString& folder, const QString& packagePath,
                                 QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CDlgExtractFile>()), m_entryIndex(entryIndex),
      m_folder(folder), m_packagePath(packagePath) {
    m_ui->setupUi(this);
    connect(m_ui->Cancel, &QPushButton::clicked, this, &CDlgExtractFile::reject);
}

CDlgExtractFile::~CDlgExtractFile() = default;

void CDlgExtractFile::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog gets a show event every time it is shown again; the guard keeps it to one
    // extraction per object.
    if (!m_started) {
        m_started = true;
        // Once the dialog is painted.
        QTimer::singleShot(0, this, &CDlgExtractFile::Run);
    }
}

void CDlgExtractFile::reject() {
    if (m_running) {
        // The extraction ends at its next step with "cancelled".
        CSelfExtractor::SetCancelFlag(1);
    }
    QDialog::reject();
}

void CDlgExtractFile::Run() {
    m_running = true;
    // The flag belongs to this extraction only.
    CSelfExtractor::SetCancelFlag(0);
    QString folder = m_folder;
    // The extractor gets the folder with a closing slash: "/tmp/v" becomes "/tmp/v/", while
    // "/tmp/v/" stays as it is.
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    CSelfExtractor extractor;
    auto callback = [this](int event, const ExtractEventData& data, void*) {
        // Delivers pending clicks and paints between steps; without it Cancel would not be noticed
        // until the extraction had ended.
        QCoreApplication::processEvents();
        if (event == EV_ENTRY_BEGIN) {
            m_entryName =
                QString::fromLocal8Bit(data.name.data(), static_cast<qsizetype>(data.name.size()));
            m_ui->StaticLoading->setText(QStringLiteral("Loading file: ") + m_entryName);
        } else if (event == EV_ENTRY_PROGRESS) {
            m_ui->Progress->setValue(static_cast<int>(data.percent));
        }
    };
    m_result = extractor.ExtractEntry(m_entryIndex, QFile::encodeName(folder).toStdString(),
                                      QFile::encodeName(m_packagePath).toStdString(), callback);
    m_running = false;
    m_success = m_result == EX_OK;
    // After a cancel QDialog::reject has already closed the dialog, so it must not be finished a
    // second time.
    if (isVisible()) {
        done(m_success ? QDialog::Accepted : QDialog::Rejected);
    }
}

ExtractOutcome CDlgExtractFile::Extract(int entryIndex, const QString& folder,
                                        const QString& packagePath, QWidget* parent) {
    CDlgExtractFile dialog(entryIndex, folder, packagePath, parent);
    Dialogs().execForm(dialog);
    switch (dialog.Result()) {
    case EX_OK:
        return ExtractOutcome::Extracted;
    case EX_CANCELLED:
        return ExtractOutcome::Cancelled;
    case EX_BAD_DATA:
        // What was inflated before the damage is of no use; the player names the recording.
        if (!dialog.m_entryName.isEmpty()) {
            // The name comes from the latest entry-begin event; if none arrived, there is no file
            // name to remove.
            QFile::remove(QDir(folder).filePath(dialog.m_entryName));
        }
        return ExtractOutcome::Damaged;
    default:
        return ExtractOutcome::Failed;
    }
}

#include "moc_CDlgExtractFile.cpp"
