#pragma once

// What the runner asks of its surroundings besides the package: message boxes, running a modal
// form and draining the event queue between inflation steps. The program uses Qt's own; a test
// installs its own answers.

#include <QMessageBox>
#include <QString>

class QDialog;
class QWidget;

class IRunnerUi {
public:
    virtual ~IRunnerUi() = default;

    virtual void ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                             const QString& text) = 0;
    // Runs the form modally; QDialog::Accepted or QDialog::Rejected.
    virtual int ExecDialog(QDialog& dialog) = 0;
    // Lets the dialogs paint and their buttons work during a long step.
    virtual void ProcessEvents() = 0;
};

class QtRunnerUi : public IRunnerUi {
public:
    void ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                     const QString& text) override;
    int ExecDialog(QDialog& dialog) override;
    void ProcessEvents() override;
};
