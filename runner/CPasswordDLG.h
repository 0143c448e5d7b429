#pragma once

#include <QDialog>
#include <memory>
#include <string>

class IRunnerUi;

namespace Ui {
class CPasswordDLG;
}

// Asks for the playback password; stays open until it is typed right or the user cancels.
class CPasswordDLG : public QDialog {
    Q_OBJECT

public:
    // `storedPassword` is the scrambled form read from the package.
    CPasswordDLG(const std::string& storedPassword, IRunnerUi& ui, QWidget* parent = nullptr);
    ~CPasswordDLG() override;

    // The password bytes as text: UTF-8 when they are, else one character per byte.
    static QString PasswordText(const std::string& bytes);

private:
    void OnOK();

    std::unique_ptr<Ui::CPasswordDLG> m_ui;
    IRunnerUi& m_runnerUi;
    QString m_password;
};
