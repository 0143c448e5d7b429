#include "UFicheEdition.h"

#include "UCVSaisie.h"
#include "UDBControles.h"
#include "UNavigation.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFicheEdition::TFicheEdition(QDialog* fiche, TDataSet* dataset, const QList<Lien>& liens,
                             QPushButton* ok, QPushButton* annuler)
    : QObject(fiche) {
    QList<QWidget*> ordre;
    for (const auto& [edit, champ] : liens) {
        new TDBEdit(edit, dataset, QString::fromLatin1(champ), true);
        connect(edit, &QLineEdit::textChanged, this, &TFicheEdition::Modifie);
        ordre << edit;
    }
    ordre << ok;
    new TNavigation(fiche, ordre);
    ok->setAutoDefault(true);
    ok->setDefault(true);
    // Enter on a focused Cancel must press Cancel, not fall through to the default OK.
    annuler->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, fiche, &QDialog::accept);
    // A text the file would refuse keeps OK off: the row is never lost at saving.
    new TGardeSaisies(fiche, ok);
    connect(annuler, &QPushButton::clicked, fiche, &QDialog::reject);
    if (!liens.isEmpty()) {
        liens.first().edit->setFocus();
    }
}

void TFicheEdition::Entete(QLabel* entete) {
    QFont gras = entete->font();
    gras.setBold(true);
    gras.setPointSize(gras.pointSize() + 3);
    entete->setFont(gras);
}

#include "moc_UFicheEdition.cpp"
