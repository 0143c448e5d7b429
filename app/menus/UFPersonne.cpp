#include "UFPersonne.h"

#include "ui_UFPersonne.h"

#include "UCVDialogs.h"
#include "UCVFormulaires.h"
#include "UDB.h"
#include "UDBControles.h"
#include "UMenusCommun.h"

#include <QIntValidator>
#include <QKeyEvent>

TFPersonne::TFPersonne(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::FPersonne>()) {
    ui->setupUi(this);
    TDataSet* ds = &fdb->db_menu_liste;
    new TDBEdit(ui->DBENom, ds, QStringLiteral("nom"), true);
    QLineEdit* repas[] = {ui->DBEM1, ui->DBEM2, ui->DBEM3, ui->DBEM4};
    for (int m = 0; m < 4; ++m) {
        repas[m]->setValidator(new QIntValidator(0, 99, repas[m]));
        new TDBEdit(repas[m], ds, QStringLiteral("m%1").arg(m + 1), true);
    }
    // The snack is not taken at the common table.
    ui->DBEM3->setEnabled(false);
    m_champs = {ui->DBENom, ui->DBEM1, ui->DBEM2, ui->DBEM3, ui->DBEM4, ui->BOk};
    for (QWidget* w : m_champs) {
        w->installEventFilter(this);
    }
    connect(ui->BOk, &QPushButton::clicked, this, [this] {
        m_accepte = true;
        accept();
    });
    connect(ui->BAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    ui->DBENom->setFocus();
}

TFPersonne::~TFPersonne() = default;

bool TFPersonne::eventFilter(QObject* objet, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent*>(event)->key();
        auto* w = qobject_cast<QWidget*>(objet);
        // On the button, Enter presses it; the arrows still move through the list.
        const bool bouton = w == ui->BOk;
        if ((touche == Qt::Key_Down || touche == Qt::Key_Up ||
             (!bouton && (touche == Qt::Key_Return || touche == Qt::Key_Enter))) &&
            NaviguerChamps(w, touche, m_champs)) {
            return true;
        }
    }
    return QDialog::eventFilter(objet, event);
}

bool EditerPersonne(bool ajout, QWidget* parent) {
    if (!fdb) {
        return false;
    }
    FiltrerMenusDuJour(fdb->DateTravail());
    TTable& t = fdb->db_menu_liste;
    if (!ajout && t.IsEmpty()) {
        return false;
    }
    try {
        if (ajout) {
            t.Append();
        } else {
            t.Edit();
        }
    } catch (const std::exception&) {
    }
    bool accepte = false;
    {
        TFPersonne f(parent);
        Dialogs().execForm(f);
        accepte = f.Accepte();
    }
    return fdb->SaveDataSet(t, accepte);
}
