/*
 * Backs the runner's interface with Qt itself: blocking message boxes and modal forms, and one
 * pass over the events already pending.
 */
#include "IRunnerUi.h"

#include <QCoreApplication>
#include <QDialog>

void QtRunnerUi::ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                             const QString& text) {
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

int QtRunnerUi::ExecDialog(QDialog& dialog) {
    return dialog.exec();
}

void QtRunnerUi::ProcessEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
