/*
 * Checks a typed password against the one stored in the package. The constructor turns the stored
 * bytes into text once, and OnOK either accepts the dialog or reports the mismatch and leaves it
 * open with an emptied field.
 */
#include "CPasswordDLG.h"

#include "IRunnerUi.h"
#include "PackageFormat.h"
#include "RunnerTexts.h"
#include "ui_CPasswordDLG.h"

#include <QPushButton>
#include <QStringDecoder>

CPasswordDLG::CPasswordDLG(const std::string& storedPassword, IRunnerUi& ui, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CPasswordDLG>()), m_runnerUi(ui),
      m_password(PasswordText(ScramblePassword(storedPassword))) {
    m_ui->setupUi(this);
    m_ui->passwordEdit->setMaxLength(256);
    connect(m_ui->okButton, &QPushButton::clicked, this, &CPasswordDLG::OnOK);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

CPasswordDLG::~CPasswordDLG() = default;

QString CPasswordDLG::PasswordText(const std::string& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // The decoder does its work when its result becomes a QString, so the error state counts only
    // after that line. The bytes 63 61 66 E9 73 are not valid UTF-8 and are read as Latin-1,
    // "cafés".
    if (!utf8.hasError()) {
        return text;
    }
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

void CPasswordDLG::OnOK() {
    if (QString::localeAwareCompare(m_ui->passwordEdit->text(), m_password) == 0) {
        accept();
        return;
    }
    m_runnerUi.ShowMessage(this, QMessageBox::Critical, RunnerTexts::kPasswordTitle,
                           RunnerTexts::kWrongPassword);
    m_ui->passwordEdit->clear();
    m_ui->passwordEdit->setFocus();
}

#include "moc_CPasswordDLG.cpp"
