/*
 * Shows a one-field password prompt whose buttons only close the dialog. The caller runs it, reads
 * Texte() after acceptance and checks the password itself; Refuse() is called beforehand when the
 * previous try failed.
 */
#include "UFPWD.h"

#include "ui_UFPWD.h"

TFPWD::TFPWD(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::FPWD>()) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("FPWD"));
    ui->EPWD->clear();
    ui->EPWD->setFocus();
    connect(ui->BOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->BAnnuler, &QPushButton::clicked, this, &QDialog::reject);
}

TFPWD::~TFPWD() = default;

void TFPWD::Refuse() {
    ui->Label1->setText(QStringLiteral("Mot de Passe incorrect"));
    ui->Label1->setStyleSheet(QStringLiteral("color: rgb(190,0,0); font-weight: bold;"));
}

QString TFPWD::Texte() const {
    return ui->EPWD->text();
}

#include "moc_UFPWD.cpp"
