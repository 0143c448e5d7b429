#include "UFQorda.h"

#include "ui_UFQorda.h"

#include "UCVLib.h"
#include "UCVLocale.h"

#include <QCloseEvent>

TFQorda::TFQorda(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::FQorda>()) {
    ui->setupUi(this);
    // The conventions are set again once the window exists (the keyboard follows the window).
    InitialiserLocale();
}

TFQorda::~TFQorda() = default;

void TFQorda::closeEvent(QCloseEvent* event) {
    if (TCVLib* lib = TCVLib::Instance()) {
        lib->Enregistrer();
    }
    QMainWindow::closeEvent(event);
}
