/*
 * Edits the identity of the organisation in a dialog of fixed size and saves it. Afficher copies
 * an identity into the boxes and Identite reads them back, so a new field has to be added to both,
 * and to champs() for the keyboard handling. EditerIdentiteOrganisme drives the whole exchange: it
 * shows the stored identity, waits for the answer, saves the result, then passes it on to the open
 * file if that file can be written.
 */
#include "UFIdentiteOrganisme.h"

#include "UDB.h"

#include "UCVDialogs.h"
#include "UCVLocale.h"
#include "ui_UFIdentiteOrganisme.h"

#include <QKeyEvent>

TFIdentiteOrganisme::TFIdentiteOrganisme(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::FIdentiteOrganisme>()),
      m_clavier([](const QString& l) { ChangerClavier(l); }) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("FIdentiteOrganisme"));
    connect(ui->BAccepter, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->BAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    // Focus and key events of a box reach the dialog through this filter; a box left out of
    // champs() would get neither the keyboard switch nor the moves by Enter and arrows.
    for (QLineEdit* e : champs()) {
        e->installEventFilter(this);
    }
    setFixedSize(sizeHint());
}

TFIdentiteOrganisme::~TFIdentiteOrganisme() = default;

QList<QLineEdit*> TFIdentiteOrganisme::champs() const {
    return {ui->EMinistere_fr,     ui->EMinistere_ar,     ui->EDirection_fr, ui->EDirection_ar,
            ui->EEtablissement_fr, ui->EEtablissement_ar, ui->EWilaya_fr,    ui->EWilaya_ar,
            ui->ETutelle_fr,       ui->ETutelle_ar,       ui->EVille,        ui->ECategorie,
            ui->ESigleTutelle,     ui->ELigneTutelleAR};
}

// The layout direction of the box decides, not its name: a new Arabic box must be set
// right-to-left to bring up the Arabic keyboard.
bool TFIdentiteOrganisme::arabe(const QLineEdit* champ) const {
    return champ->layoutDirection() == Qt::RightToLeft;
}

void TFIdentiteOrganisme::Afficher(const TIdentiteOrganisme& id) {
    ui->EMinistere_fr->setText(id.ministere[kEditionFR]);
    ui->EMinistere_ar->setText(id.ministere[kEditionAR]);
    ui->EDirection_fr->setText(id.direction[kEditionFR]);
    ui->EDirection_ar->setText(id.direction[kEditionAR]);
    ui->EEtablissement_fr->setText(id.etablissement[kEditionFR]);
    ui->EEtablissement_ar->setText(id.etablissement[kEditionAR]);
    ui->EWilaya_fr->setText(id.wilaya[kEditionFR]);
    ui->EWilaya_ar->setText(id.wilaya[kEditionAR]);
    ui->ETutelle_fr->setText(id.nomTutelle[kEditionFR]);
    ui->ETutelle_ar->setText(id.nomTutelle[kEditionAR]);
    ui->EVille->setText(id.ville);
    ui->ECategorie->setText(id.categorie);
    ui->ESigleTutelle->setText(id.sigleTutelle);
    ui->ELigneTutelleAR->setText(id.ligneTutelleAR);
}

TIdentiteOrganisme TFIdentiteOrganisme::Identite() const {
    // Outer spaces are dropped, so a box holding only spaces gives an empty text.
    const auto t = [](const QLineEdit* e) { return e->text().trimmed(); };
    TIdentiteOrganisme id;
    // In each pair French comes first and Arabic second, which has to agree with the kEditionFR
    // and kEditionAR indices used by Afficher.
    id.ministere = {t(ui->EMinistere_fr), t(ui->EMinistere_ar)};
    id.direction = {t(ui->EDirection_fr), t(ui->EDirection_ar)};
    id.etablissement = {t(ui->EEtablissement_fr), t(ui->EEtablissement_ar)};
    id.wilaya = {t(ui->EWilaya_fr), t(ui->EWilaya_ar)};
    id.nomTutelle = {t(ui->ETutelle_fr), t(ui->ETutelle_ar)};
    id.ville = t(ui->EVille);
    id.categorie = t(ui->ECategorie);
    id.sigleTutelle = t(ui->ESigleTutelle);
    id.ligneTutelleAR = t(ui->ELigneTutelleAR);
    return id;
}

bool TFIdentiteOrganisme::eventFilter(QObject* objet, QEvent* evenement) {
    auto* champ = qobject_cast<QLineEdit*>(objet);
    if (champ == nullptr) {
        return QDialog::eventFilter(objet, evenement);
    }
    // The event is only observed and still goes on to the box, which needs it to take the focus.
    // SetChangerClavier may have set an empty function, hence the test.
    if (evenement->type() == QEvent::FocusIn && m_clavier) {
        m_clavier(arabe(champ) ? QStringLiteral("AR") : QStringLiteral("FR"));
    } else if (evenement->type() == QEvent::KeyPress) {
        // Enter or Down: the next box, Up: the previous one, in reading order.
        const int touche = static_cast<QKeyEvent*>(evenement)->key();
        const QList<QLineEdit*> l = champs();
        const int i = int(l.indexOf(champ));
        const int n = int(l.size());
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter || touche == Qt::Key_Down) {
            // The moves wrap around the 14 boxes: from index 13, (13 + 1) % 14 gives 0. Consuming
            // Enter also keeps it from pressing a button of the dialog.
            l[(i + 1) % n]->setFocus();
            return true;
        }
        if (touche == Qt::Key_Up) {
            // Adding n first avoids a negative remainder: from index 0, (0 + 14 - 1) % 14 gives
            // 13.
            l[(i + n - 1) % n]->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(objet, evenement);
}

bool EditerIdentiteOrganisme(QWidget* parent) {
    TFIdentiteOrganisme forme(parent);
    forme.Afficher(IdentiteOrganisme());
    const bool accepte = Dialogs().execForm(forme) == QDialog::Accepted;
    // The program's keyboard is French outside the Arabic boxes.
    ChangerClavier(QStringLiteral("FR"));
    if (!accepte) {
        return false;
    }
    // This save comes first; when it fails, the open file is left untouched.
    if (!EnregistrerIdentiteOrganisme(forme.Identite())) {
        AfficherErreur(QStringLiteral("L'identité de l'organisme n'a pas pu être enregistrée."),
                       QStringLiteral("Organisme"), parent);
        return false;
    }
    // The open file prints what it keeps: it follows, unless a month of it is closed.
    if (fdb && fdb->Connecte() && !fdb->Database1.ReadOnly()) {
        const QString refus = EnregistrerIdentiteFichier(fdb->Database1, forme.Identite());
        // An empty text means the file took the identity. A refusal is shown, yet the result stays
        // true because the first save has succeeded.
        if (!refus.isEmpty()) {
            AfficherErreur(refus, QStringLiteral("Organisme"), parent);
        }
    }
    return true;
}

#include "moc_UFIdentiteOrganisme.cpp"
