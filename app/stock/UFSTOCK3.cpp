/*
 * Edits one stock movement (entry, exit or loss) in a dialog bound to the open record of
 * fdb->db_STOCK. SaisirMouvement puts the record in insert or edit mode, works out the stock
 * without that movement and runs the form. NAT_OP drives the form: a change leads to MiseEnPage,
 * which sets the buttons, binds or unbinds the supplier boxes and ends in Verifier. Verifier runs
 * as the user types, judges the boxes' texts, redraws the control grids and enables OK. Accepter
 * posts the record while the window is still open, and SaveDataSet closes the edit afterwards,
 * whichever way the user left.
 */
#include "UFSTOCK3.h"

#include "EDatabaseError.h"
#include "UCVDialogs.h"
#include "UCVFormulaires.h"
#include "UCVLocale.h"
#include "UCVMontant.h"
#include "UCVSaisie.h"
#include "UChamps.h"
#include "UCodes.h"
#include "UControleStock.h"
#include "UDB.h"
#include "UDBControles.h"
#include "UFFournisseur.h"
#include "UGrilleStock.h"
#include "UMouvements.h"
#include "UPeremption.h"
#include "UStockSuivi.h"
#include "ui_UFSTOCK3.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QShortcut>
#include <QTimer>

namespace {
// Starts with a space because it is added straight after a field's label.
const QString kSuffixe = QStringLiteral(" est un champ obligatoire non renseigné .");

// Needs fdb to be set; SaisirMouvement checks that before it opens the form.
TDataSet& Stock() {
    return fdb->db_STOCK;
}

// Writes a field of the current movement. A database error is dropped here and the caller gets no
// sign of it, so code that depends on the value has to read it back.
void Ecrire(const char* champ, const QVariant& v) {
    try {
        Stock().FieldByName(QString::fromLatin1(champ)).SetValue(v);
    } catch (const EDatabaseError&) {
    }
}
} // namespace

// `controle` is kept by reference and must outlive the form. `stockAvant` and `valeurAvant` leave
// out the movement being edited; Verifier adds its effect to them on each pass.
TFSTOCK3::TFSTOCK3(TControleStock& controle, double stockAvant, double valeurAvant, bool ajout,
                   QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFSTOCK3>()), m_controle(controle),
      m_stockAvant(stockAvant), m_valeurAvant(valeurAvant), m_animation(new QTimer(this)) {
    ui->setupUi(this);
    setWindowTitle(ajout ? QStringLiteral("Ajouter Mouvement")
                         : QStringLiteral("Modifier Mouvement"));
    ui->LTitre->setText(ajout ? QStringLiteral("Ajouter le Mouvement")
                              : QStringLiteral("Modifier le Mouvement"));
    QFont gras = ui->LNature->font();
    gras.setBold(true);
    gras.setPointSize(gras.pointSize() + 4);
    ui->LNature->setFont(gras);
    ui->LTitre->setFont(gras);
    ui->LEpuise->setFont(gras);
    ui->LEpuise->setStyleSheet(QStringLiteral("color: rgb(215,0,0);"));
    ui->IEpuise->setFixedHeight(10);
    ui->IEpuise->setStyleSheet(QStringLiteral(
        "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #d70000, stop:1 #ffd000);"));
    ui->PEpuise->setFixedWidth(260);
    ui->PEpuise->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui->PEpuise->hide();
    // The error panel and the banner come and go while the user types: their room stays, so
    // nothing moves under the user's eyes.
    for (QWidget* w : {static_cast<QWidget*>(ui->PError), static_cast<QWidget*>(ui->PEpuise)}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }

    // The tag is the NAT_OP code a button stands for: ChoisirNature writes it to the record and
    // MiseEnPage compares it with the stored one.
    ui->RB10->setProperty("tag", 10);
    ui->RB21->setProperty("tag", 21);
    ui->RB22->setProperty("tag", 22);
    ui->RB23->setProperty("tag", 23);
    ui->RB24->setProperty("tag", 24);
    ui->RB29->setProperty("tag", NAT_PERTE);
    // Filled before the signal below is connected, so adding the first item does not start a check
    // on a half-built form.
    ui->CBMotif->addItems(MotifsPerte());
    // Leaves room for MOTIF_AUTRE and the three characters of " : ", the form in which LireMotif
    // expects the text, so that the whole fits in kLongueurMotif.
    ui->EPrecision->setMaxLength(kLongueurMotif - MOTIF_AUTRE.size() - 3);
    ui->EPrecision->setPlaceholderText(QStringLiteral("précisez le motif"));
    connect(ui->CBMotif, &QComboBox::currentIndexChanged, this, [this] {
        ui->EPrecision->setEnabled(ui->RB29->isChecked() &&
                                   ui->CBMotif->currentText() == MOTIF_AUTRE);
        Verifier();
    });
    connect(ui->EPrecision, &QLineEdit::textChanged, this, &TFSTOCK3::Verifier);
    connect(ui->DBE_PEREMPTION, &QLineEdit::textChanged, this, &TFSTOCK3::Verifier);
    LireMotif();
    for (QRadioButton* b : Boutons()) {
        // `clicked` answers the user but not setChecked, so MiseEnPage can set the buttons without
        // coming back here.
        connect(b, &QRadioButton::clicked, this, [this, b] { ChoisirNature(b); });
    }
    // What each box holds, for screen readers (the labels beside them are not all one-to-one).
    const std::pair<QWidget*, const char*> noms[] = {
        {ui->DBE10, "Quantité"},
        {ui->DBEPU, "Prix unitaire"},
        {ui->DBE1, "Code du fournisseur"},
        {ui->DBLookupComboBox1, "Nom du fournisseur"},
        {ui->DBE_NUM_BC, "Bon de commande n°"},
        {ui->DBE_DATE_BC, "Date du bon de commande"},
        {ui->DBE_NUM_BL, "Bon de livraison n°"},
        {ui->DBE_DATE_BL, "Date du bon de livraison"},
        {ui->DBE_OBS, "Observation"},
        {ui->CBMotif, "Motif de la perte"},
        {ui->EPrecision, "Précision du motif"},
        {ui->DBE_PEREMPTION, "À consommer avant le"},
        {ui->SG, "Contrôle du stock"},
        {ui->SG2, "Stock par prix unitaire"},
        {ui->MError, "Erreurs de saisie"},
    };
    for (const auto& [w, nom] : noms) {
        w->setAccessibleName(QString::fromUtf8(nom));
    }

    // The control grid: header row, then before, the movement, after.
    PreparerGrille(ui->SG, 5, 4);
    const int largeurs[] = {139, 95, 105, 120, 0};
    for (int c = 0; c < 5; ++c) {
        ui->SG->setColumnWidth(c, largeurs[c]);
    }
    ui->SG->setColumnHidden(4, true);
    ui->SG->setSelectionMode(QAbstractItemView::NoSelection);
    ui->SG->setFocusPolicy(Qt::NoFocus);
    // Every cell in view: no scrolling in a four-line grid.
    ui->SG->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->SG->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int cadre = 2 * ui->SG->frameWidth();
    // Fixed at the sum of the visible columns, 139 + 95 + 105 + 120 = 459, and four rows, plus the
    // frame on both sides. A change to the widths above must be made here too, since the scroll
    // bars are off.
    ui->SG->setFixedSize(139 + 95 + 105 + 120 + cadre,
                         4 * ui->SG->verticalHeader()->defaultSectionSize() + cadre);
    const QString titres[] = {QStringLiteral("Contrôle"), QStringLiteral("Quantités"),
                              QStringLiteral("Prix Unitaire"), QStringLiteral("Valeur")};
    for (int c = 0; c < 4; ++c) {
        MajCellule(ui->SG, c, 0, titres[c]);
    }
    MajCellule(ui->SG, 0, 1, QStringLiteral("Stock Avant"));
    // Only a starting text: Verifier replaces it with the name of the movement's kind.
    MajCellule(ui->SG, 0, 2, QStringLiteral("Entrée du Jour"));
    MajCellule(ui->SG, 0, 3, QStringLiteral("Stock Après"));

    // The condition is true when the grid has the focus and the movement is not an entry, which is
    // also when ChoisirNiveau accepts a row.
    PreparerGrille(ui->SG2, 5, 7, [this] { return ui->SG2->hasFocus() && !ModeEntree(); });
    ui->SG2->setColumnWidth(0, 94);
    ui->SG2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->SG2->setMinimumSize(94 + 91 * 3 + 95 + 24 + 2 * ui->SG2->frameWidth(),
                            7 * ui->SG2->verticalHeader()->defaultSectionSize() +
                                2 * ui->SG2->frameWidth());
    connect(ui->SG2, &QTableWidget::cellDoubleClicked, this,
            [this](int ligne, int) { ChoisirNiveau(ligne); });
    // Enter on a price level is its double click.
    ui->SG2->installEventFilter(this);

    TDataSet* st = &Stock();
    // The binders are not kept in variables because their widget owns them; only those of the
    // supplier boxes are remembered, as they must be removed again.
    new TDBEdit(ui->DBE10, st, QStringLiteral("QUANTITE"), true);
    new TDBEdit(ui->DBEPU, st, QStringLiteral("PU"), true);
    new TDBEdit(ui->DBE_OBS, st, QStringLiteral("OBS"), true);
    // A file opened read-only may lack the best-before column: the box then stays empty.
    if (st->FindField(QStringLiteral("PEREMPTION"))) {
        new TDBEdit(ui->DBE_PEREMPTION, st, QStringLiteral("PEREMPTION"), true);
    }
    for (QLineEdit* e : {ui->DBE10, ui->DBEPU, ui->DBE1}) {
        connect(e, &QLineEdit::textChanged, this, &TFSTOCK3::Verifier);
    }

    // The path Enter and the arrow keys follow through NaviguerChamps, ending on OK. The list of
    // supplier names is left out: it needs the filter for its focus events but keeps its own arrow
    // keys.
    m_ordre = {ui->DBE10,       ui->DBEPU,      ui->DBE1,           ui->DBE_NUM_BC,
               ui->DBE_DATE_BC, ui->DBE_NUM_BL, ui->DBE_DATE_BL,    ui->DBE_OBS,
               ui->CBMotif,     ui->EPrecision, ui->DBE_PEREMPTION, ui->BOk};
    for (QWidget* w : m_ordre) {
        w->installEventFilter(this);
    }
    ui->DBLookupComboBox1->installEventFilter(this);
    ui->BOk->setAutoDefault(true);
    ui->BOk->setDefault(true);
    connect(ui->BOk, &QPushButton::clicked, this, &TFSTOCK3::Accepter);
    new TGardeSaisies(this, ui->BOk);
    connect(ui->BAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    // The code is read from the supplier table's current record once the supplier editor was
    // accepted, and goes into the movement through the field, from where the bound boxes take it.
    connect(ui->BAjouterFournisseur, &QPushButton::clicked, this, [this] {
        if (EditerFournisseur(true, this)) {
            int code = 0;
            LireEntier(fdb->db_fournisseur, QStringLiteral("code_four"), code);
            Ecrire("CODE_FOUR", code);
            ui->DBE1->setFocus();
        }
    });
    connect(ui->DBLookupComboBox1, &QComboBox::activated, this, [this] { ui->DBE1->setFocus(); });

    auto* ctrlE = new QShortcut(QKeySequence(QStringLiteral("Ctrl+E")), this);
    connect(ctrlE, &QShortcut::activated, this, [this] {
        // A shortcut still fires when its button is disabled and ChoisirNature does not check, so
        // the test has to be made here; the same goes for the two shortcuts below.
        if (ui->RB10->isEnabled()) {
            ChoisirNature(ui->RB10);
        }
    });
    auto* ctrlP = new QShortcut(QKeySequence(QStringLiteral("Ctrl+P")), this);
    connect(ctrlP, &QShortcut::activated, this, [this] {
        if (ui->RB29->isEnabled()) {
            ChoisirNature(ui->RB29);
        }
    });
    auto* ctrlS = new QShortcut(QKeySequence(QStringLiteral("Ctrl+S")), this);
    connect(ctrlS, &QShortcut::activated, this, [this] {
        if (ui->RB22->isEnabled() && ui->RB22->isVisible()) {
            ChoisirNature(ui->RB22);
        }
    });

    connect(m_animation, &QTimer::timeout, this, &TFSTOCK3::AnimerBandeau);
    m_animation->setInterval(60);

    // NAT_OP changes the whole layout, other fields only the heading. The connection is made late,
    // so the bindings set up above do not start a layout pass through it. MiseEnPage may itself
    // write NAT_OP; that ends after one more pass because the code then matches the button.
    connect(st, &TDataSet::FieldChanged, this, [this](TField* f) {
        if (f && f->FieldName().compare(QStringLiteral("NAT_OP"), Qt::CaseInsensitive) == 0) {
            MiseEnPage();
        } else {
            MajEntete();
        }
    });

    // Exits only while there is something in the store; meals only when exits are per meal.
    const bool enStock = Arrondi2(m_stockAvant) > 0;
    const bool parRepas = fdb->regime == 2;
    ui->RB22->setEnabled(enStock);
    ui->RB29->setEnabled(enStock);
    for (QRadioButton* b : {ui->RB21, ui->RB23, ui->RB24}) {
        b->setEnabled(parRepas && enStock);
        b->setVisible(parRepas);
    }
    if (fdb->regime == 1) {
        ui->RB22->setText(QStringLiteral("&Sortie du Stock"));
    }
    MiseEnPage();
    MajEntete();
}

// The body runs while ui and the other members still exist. Dropping the connection matters
// because its lambda uses this form, while the dataset lives on.
TFSTOCK3::~TFSTOCK3() {
    DetacherEnfants(this);
    // The movement's dataset outlives the editor; a box bound to it may still write into it.
    Stock().disconnect(this);
}

QList<QRadioButton*> TFSTOCK3::Boutons() const {
    return {ui->RB10, ui->RB21, ui->RB22, ui->RB23, ui->RB24, ui->RB29};
}

// Reads the button, not the record, so it is right only once MiseEnPage has run. With an older
// code no button is checked and the movement is treated as an exit.
bool TFSTOCK3::ModeEntree() const {
    return ui->RB10->isChecked();
}

// Writing the field may already lead to MiseEnPage through FieldChanged; the direct call redraws
// the form even when the write raised no signal, for instance on the button already chosen.
void TFSTOCK3::ChoisirNature(QRadioButton* bouton) {
    Ecrire("NAT_OP", bouton->property("tag"));
    MiseEnPage();
}

// Brings the form in line with the record's NAT_OP, taking an empty field as an entry (10). The
// supplier boxes are bound or cleared before Verifier, which reads them.
void TFSTOCK3::MiseEnPage() {
    int nature = 10;
    if (TField* f = Stock().FindField(QStringLiteral("NAT_OP")); f && !f->IsNull()) {
        LireEntier(Stock(), QStringLiteral("NAT_OP"), nature);
    }
    QRadioButton* choisi = nullptr;
    switch (nature) {
    case 10:
        choisi = ui->RB10;
        break;
    // Codes 20 and 22 share one button. Its tag is 22, so a record holding 20 is rewritten as 22
    // further down.
    case 20:
    case 22:
        choisi = ui->RB22;
        break;
    case 21:
        choisi = ui->RB21;
        break;
    case 23:
        choisi = ui->RB23;
        break;
    case 24:
        choisi = ui->RB24;
        break;
    case NAT_PERTE:
        choisi = ui->RB29;
        break;
    default:
        // Another code (older data) keeps its value: exit layout, nothing checked.
        break;
    }
    for (QRadioButton* b : Boutons()) {
        QFont f = b->font();
        f.setBold(b == choisi);
        f.setUnderline(true);
        b->setFont(f);
        // Exclusive buttons refuse to be unchecked one by one: an older code checks none.
        b->setAutoExclusive(false);
        b->setChecked(b == choisi);
    }
    for (QRadioButton* b : Boutons()) {
        b->setAutoExclusive(true);
    }
    // Brings the record to the chosen button's code. The test also ends the recursion: the write
    // comes back through FieldChanged, and on that pass the two codes are equal. An older code has
    // no button and is left alone.
    if (choisi && choisi->property("tag").toInt() != nature) {
        Ecrire("NAT_OP", choisi->property("tag"));
    }
    const bool entree = choisi == ui->RB10;
    const bool perte = choisi == ui->RB29;
    ui->LNature->setText(entree  ? QStringLiteral("ENTREE EN STOCK")
                         : perte ? QStringLiteral("PERTE (SORTIE DU STOCK)")
                                 : QStringLiteral("SORTIE DU STOCK"));
    ui->LMotif->setEnabled(perte);
    ui->CBMotif->setEnabled(perte);
    ui->EPrecision->setEnabled(perte && ui->CBMotif->currentText() == MOTIF_AUTRE);
    ui->LPeremption->setEnabled(entree);
    ui->DBE_PEREMPTION->setEnabled(entree);
    AfficherAlertePeremption(!entree);
    LierFournisseur(entree);
    // After a change of kind the user starts again at the quantity; this also takes the focus off
    // a supplier box that may just have been disabled.
    ui->DBE10->setFocus();
    Verifier();
}

// Ties the supplier and order boxes to the record for an entry, or empties and greys them
// otherwise. The old binders go first in both cases, so a repeated call does not leave two on the
// same box.
void TFSTOCK3::LierFournisseur(bool lier) {
    for (const QPointer<TDBLien>& l : m_liensFournisseur) {
        // The pointer reads null if the widget has already taken its binder with it, and deleting
        // null does nothing.
        delete l.data(); // the binder is owned by its widget; unbinding removes it
    }
    m_liensFournisseur.clear();
    const QList<QWidget*> controles = {ui->DBE1,        ui->DBLookupComboBox1, ui->DBE_NUM_BC,
                                       ui->DBE_DATE_BC, ui->DBE_NUM_BL,        ui->DBE_DATE_BL};
    TDataSet* st = &Stock();
    if (lier) {
        // The code box and the list of names are bound to the same field, CODE_FOUR, so a choice
        // in one reaches the other through the record.
        m_liensFournisseur = {new TDBEdit(ui->DBE1, st, QStringLiteral("CODE_FOUR"), true),
                              new TDBLookupCombo(ui->DBLookupComboBox1, st,
                                                 QStringLiteral("CODE_FOUR"), &fdb->db_fournisseur,
                                                 QStringLiteral("code_four"),
                                                 QStringLiteral("nom_prenom")),
                              new TDBEdit(ui->DBE_NUM_BC, st, QStringLiteral("NUM_BC"), true),
                              new TDBEdit(ui->DBE_DATE_BC, st, QStringLiteral("DATE_BC"), true),
                              new TDBEdit(ui->DBE_NUM_BL, st, QStringLiteral("NUM_BL"), true),
                              new TDBEdit(ui->DBE_DATE_BL, st, QStringLiteral("DATE_BL"), true)};
    } else {
        // Cleared only after the binders are gone; with them in place the blanks could be written
        // into the movement.
        for (QLineEdit* e :
             {ui->DBE1, ui->DBE_NUM_BC, ui->DBE_DATE_BC, ui->DBE_NUM_BL, ui->DBE_DATE_BL}) {
            e->clear();
            SignalerRefus(e, QString());
        }
        ui->DBLookupComboBox1->clear();
    }
    const QString fond = lier ? QString()
                              : QStringLiteral("QLineEdit, QComboBox { background-color: "
                                               "rgb(223,218,189); }");
    for (QWidget* w : controles) {
        w->setEnabled(lier);
        w->setStyleSheet(fond);
    }
    for (QWidget* w : {ui->LFournisseur, ui->LBC, ui->LBL, ui->LDateBC, ui->LDateBL}) {
        w->setEnabled(lier);
    }
}

// Converts the text on screen by the field's own rules without storing it, so Verifier can judge a
// value before it reaches the record. An empty box, a missing field and a text the field refuses
// all give 0, which Verifier then treats as not filled in.
double TFSTOCK3::Saisie(QLineEdit* edit, const char* champ) const {
    const QString texte = edit->text().trimmed();
    const TField* f = Stock().FindField(QString::fromLatin1(champ));
    if (texte.isEmpty() || !f) {
        return 0;
    }
    try {
        return f->Convertir(texte).toDouble();
    } catch (const EDatabaseError&) {
        return 0;
    }
}

// Checks the typed movement and redraws what depends on it. An exit of 4 at 2.50 with 10 in stock
// gives signe = -1, an amount of 10, a stock after of 6 and a value lowered by 10. OK hangs on the
// three flags, not on the list of messages being empty.
void TFSTOCK3::Verifier() {
    QStringList erreurs;
    double quantite = Saisie(ui->DBE10, "QUANTITE");
    double pu = Saisie(ui->DBEPU, "PU");
    // Written as a negation so that a value that is not a number fails as well as zero or less.
    if (!(pu > 0)) {
        erreurs << QStringLiteral(" - Prix unitaire") + kSuffixe;
    }
    const bool entree = ModeEntree();
    const double signe = entree ? 1 : -1;
    const QString libelle = entree                  ? QStringLiteral("Entrée en stock")
                            : ui->RB29->isChecked() ? QStringLiteral("Perte")
                                                    : QStringLiteral("Sortie du stock");
    if (quantite == 0) {
        erreurs << (entree ? QStringLiteral(" - La quantité entrée")
                           : QStringLiteral(" - La quantité sortie")) +
                       kSuffixe;
    }
    if (quantite < 0) {
        // A correction is a modification or a deletion; a negative exit would add goods
        // outside the price levels.
        erreurs << QStringLiteral(" - La quantité ne peut pas être négative.");
    }
    const bool borne = quantite <= kBorneValeur && pu <= kBorneValeur;
    if (!borne) {
        erreurs << QStringLiteral(" - La quantité et le prix doivent être au plus ") +
                       FormatMontant(kBorneValeur) + u'.';
        // Nothing beyond the bound is shown either: no amount could be written.
        quantite = 0;
        pu = 0;
    }
    const double montant = quantite * pu;
    // Applies to the stock without this movement: with 10 available, an exit of 12 leaves -2 and
    // is refused, while an exit of 10 leaves 0 and passes.
    const bool suffisant = Arrondi2(signe * quantite + m_stockAvant) >= 0;
    // A negative quantity has its own message, so the lack of stock is reported only for a
    // positive one.
    if (quantite > 0 && !suffisant) {
        erreurs << QStringLiteral("Stock insuffisant : ") + FormatMontant(m_stockAvant) +
                       QStringLiteral(" disponible");
    }
    const bool stockOk = montant != 0 && quantite > 0 && pu > 0 && borne && suffisant;
    bool fournisseurOk = true;
    if (entree) {
        bool ok = false;
        const int code = ui->DBE1->text().trimmed().toInt(&ok);
        // A positive code that matches no supplier holds OK back without a line in the panel;
        // SortieFournisseur deals with it when the user leaves the box.
        fournisseurOk = ok && code > 0 && FournisseurExiste(code);
        if (!ok || code == 0) {
            erreurs << QStringLiteral(" - Le code fournisseur") + kSuffixe;
        }
    }
    bool suiviOk = true;
    // Of the reasons in the list, only MOTIF_AUTRE calls for more: it needs the text beside it,
    // and blanks do not count.
    if (ui->RB29->isChecked()) {
        const bool autre = ui->CBMotif->currentText() == MOTIF_AUTRE;
        if (autre && ui->EPrecision->text().trimmed().isEmpty()) {
            erreurs << QStringLiteral(" - Le motif de la perte") + kSuffixe;
            suiviOk = false;
        }
    }
    // The date is optional: an empty box passes, and only a text that cannot be read as a date
    // blocks an entry.
    if (entree && !ui->DBE_PEREMPTION->text().trimmed().isEmpty() &&
        !TexteEnDate(ui->DBE_PEREMPTION->text()).isValid()) {
        erreurs << QStringLiteral(" - La date « À consommer avant le » n'est pas une date.");
        suiviOk = false;
    }
    ui->MError->setPlainText(erreurs.join(u'\n'));
    ui->BOk->setEnabled(stockOk && fournisseurOk && suiviOk);
    ui->PError->setVisible(!erreurs.isEmpty());

    const QString tilde = QStringLiteral("~       ");
    MajCellule(ui->SG, 1, 1, FormatMontant(m_stockAvant));
    MajCellule(ui->SG, 2, 1, tilde);
    MajCellule(ui->SG, 3, 1, FormatMontant(m_valeurAvant));
    MajCellule(ui->SG, 0, 2, libelle);
    MajCellule(ui->SG, 1, 2, FormatMontant(quantite));
    MajCellule(ui->SG, 2, 2, FormatMontant(pu));
    MajCellule(ui->SG, 3, 2, FormatMontant(montant));
    MajCellule(ui->SG, 1, 3, FormatMontant(Arrondi2(signe * quantite + m_stockAvant)));
    MajCellule(ui->SG, 2, 3, tilde);
    MajCellule(ui->SG, 3, 3, FormatMontant(Arrondi2(signe * montant + m_valeurAvant)));

    // Exits per meal and losses go in as 20, like a plain exit. The figures are those kept after
    // the bound check, so a value beyond it reaches the price levels as 0. This comes before
    // AfficherLignes, which draws the levels and says whether to show the banner.
    m_controle.AppliquerMouvement(entree ? 10 : 20, quantite, pu);
    const bool epuise = m_controle.AfficherLignes(ui->SG2);
    ui->PEpuise->setVisible(epuise);
    // Started only when idle: start() on a running timer begins its interval again, and steady
    // typing would hold the animation still.
    if (epuise && !m_animation->isActive()) {
        m_animation->start();
    } else if (!epuise) {
        m_animation->stop();
    }
}

// Row 0 holds the headings, so grid row 1 is level 0 of the control. An entry takes nothing from a
// level and ignores the choice. When the level is taken, the user goes on to the quantity.
void TFSTOCK3::ChoisirNiveau(int ligne) {
    if (!ModeEntree() && ligne > 0 && m_controle.ChoisirLigne(ligne - 1, Stock())) {
        ui->DBE10->setFocus();
    }
}

// Grows the bar faster and faster, holds it full, then starts over. From width 0 with m_pas = 5,
// the ticks give 7, 16, 27 and so on up to the limit of 245 at the 13th. m_pas goes on rising by 2
// and passes 100 at the 48th tick, when both are reset: about 2.9 seconds a cycle at 60 ms.
void TFSTOCK3::AnimerBandeau() {
    m_pas += 2;
    int largeur = ui->IEpuise->width();
    if (largeur < 245) {
        largeur += m_pas;
    } else if (m_pas > 100) {
        largeur = 0;
        m_pas = 5;
    }
    ui->IEpuise->setFixedWidth(qMin(largeur, 245));
}

// Without a movement number to read, the heading stays at "n°~"; a date that cannot be read leaves
// the day blank.
void TFSTOCK3::MajEntete() {
    int num = 0;
    QString texte = QStringLiteral("n°~");
    if (LireEntier(Stock(), QStringLiteral("NUM_MVT"), num)) {
        texte += QString::number(num);
    }
    ui->LNumMvt->setText(texte);
    QDate jour;
    LireDate(Stock(), QStringLiteral("DATE_OP"), jour);
    ui->LJournee->setText(QStringLiteral("Journée du ") +
                          jour.toString(QStringLiteral("dd/MM/yyyy")));
    QString article;
    LireTexte(fdb->db_ARTICLES, QStringLiteral("ART_LIB"), article);
    ui->LArticle->setText(QStringLiteral("Référence Article  :") + article);
}

// Opens the supplier editor and puts the new code in the movement. The flag covers the time the
// window is open: it moves the focus away and back, and the queued focus handlers would otherwise
// open a second one. With `zeroSiAbandon`, giving up replaces the unknown code by 0, which
// Verifier reports as missing.
void TFSTOCK3::NouveauFournisseur(bool zeroSiAbandon) {
    m_dansFournisseur = true;
    if (EditerFournisseur(true, this)) {
        int code = 0;
        LireEntier(fdb->db_fournisseur, QStringLiteral("code_four"), code);
        Ecrire("CODE_FOUR", code);
    } else if (zeroSiAbandon) {
        Ecrire("CODE_FOUR", 0);
    }
    m_dansFournisseur = false;
}

// With no supplier on file an entry could not be accepted, so the user is offered to create the
// first one on reaching the box. Giving up leaves the code as it was.
void TFSTOCK3::EntreeFournisseur() {
    if (!m_dansFournisseur && ModeEntree() && NombreFournisseurs() == 0) {
        NouveauFournisseur(false);
    }
}

// Acts on a positive code that no supplier has. An empty box, a text that is not a number and 0
// open nothing; Verifier already reports those.
void TFSTOCK3::SortieFournisseur() {
    if (m_dansFournisseur || !ModeEntree()) {
        return;
    }
    bool ok = false;
    const int code = ui->DBE1->text().trimmed().toInt(&ok);
    if (ok && code > 0 && !FournisseurExiste(code)) {
        NouveauFournisseur(true);
    }
}

// Serves the price level grid, the supplier boxes' focus and the keyboard path through the form.
// The grid is dealt with first and returns, so its arrow keys keep moving between rows.
bool TFSTOCK3::eventFilter(QObject* objet, QEvent* evenement) {
    auto* w = qobject_cast<QWidget*>(objet);
    if (w == ui->SG2 && evenement->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(evenement);
        // Enter on the numeric keypad carries KeypadModifier; masking it lets both Enter keys pass
        // while combinations with Ctrl, Shift or Alt are left alone.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            ChoisirNiveau(ui->SG2->currentRow());
            return true;
        }
        return QDialog::eventFilter(objet, evenement);
    }
    if (evenement->type() == QEvent::FocusIn && (w == ui->DBE1 || w == ui->DBLookupComboBox1)) {
        // Queued: a modal window must not open inside the focus change itself.
        QTimer::singleShot(0, this, &TFSTOCK3::EntreeFournisseur);
    } else if (evenement->type() == QEvent::FocusOut && w == ui->DBE1) {
        QTimer::singleShot(0, this, &TFSTOCK3::SortieFournisseur);
    } else if (evenement->type() == QEvent::KeyPress && w != ui->BOk &&
               w != ui->DBLookupComboBox1) {
        const auto* k = static_cast<QKeyEvent*>(evenement);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Down ||
             k->key() == Qt::Key_Up) &&
            (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            NaviguerChamps(w, k->key(), m_ordre);
            return true;
        }
    }
    return QDialog::eventFilter(objet, evenement);
}

// Turns the stored reason back into the two boxes: either a text of the list, or MOTIF_AUTRE
// followed by " : " and the details. An empty field or a missing column leaves the boxes as they
// are.
void TFSTOCK3::LireMotif() {
    QString motif;
    if (!Stock().FindField(QStringLiteral("MOTIF")) ||
        !LireTexte(Stock(), QStringLiteral("MOTIF"), motif) || motif.isEmpty()) {
        return;
    }
    const int i = ui->CBMotif->findText(motif);
    if (i >= 0) {
        ui->CBMotif->setCurrentIndex(i);
    } else if (motif.startsWith(MOTIF_AUTRE + QStringLiteral(" : "))) {
        ui->CBMotif->setCurrentText(MOTIF_AUTRE);
        // The 3 is the length of " : ", the same three characters set aside in the details box's
        // maximum length.
        ui->EPrecision->setText(motif.mid(MOTIF_AUTRE.size() + 3));
    }
}

// For an exit, shows which dated stock comes first. The label is cleared before the tests, so
// going back to an entry removes the warning. The index is built again on each call, for the
// current article alone.
void TFSTOCK3::AfficherAlertePeremption(bool sortie) {
    ui->LAlertePeremption->clear();
    if (!sortie || !fdb) {
        return;
    }
    int code = 0;
    QString designation;
    LireEntier(fdb->db_ARTICLES, QStringLiteral("CODE_ART"), code);
    LireTexte(fdb->db_ARTICLES, QStringLiteral("DESIGNATION"), designation);
    TIndexPeremptions index;
    if (!index.Construire(fdb->Database1, code) || index.Vide()) {
        return;
    }
    const std::vector<TLotPeremption> lots = index.Lots(code, m_stockAvant, fdb->DateTravail());
    TDenreeASurveiller d;
    // Lots without a date are passed over and the first dated one is kept. If none has a date, `d`
    // keeps its default values.
    for (const TLotPeremption& l : lots) {
        if (l.peremption.isValid()) {
            d.premiere = l.peremption;
            d.quantitePremiere = l.quantite;
            break;
        }
    }
    ui->LAlertePeremption->setText(AlertePeremption(d, UniteDeDesignation(designation)));
}

// Puts the reason and the best-before date in the record in line with the kind of movement, just
// before it is posted. False means that the user declined an odd date; a file without the MOTIF
// column has nothing to write and goes on.
bool TFSTOCK3::EcrireSuivi() {
    if (!Stock().FindField(QStringLiteral("MOTIF"))) {
        return true;
    }
    if (ui->RB29->isChecked()) {
        const QString motif = TexteMotif(ui->CBMotif->currentText(), ui->EPrecision->text());
        Ecrire("MOTIF", motif);
        Ecrire("PEREMPTION", QVariant());
        return true;
    }
    if (!ModeEntree()) {
        // Both are emptied so that a date or a reason entered before the user switched to an exit
        // does not stay on it.
        Ecrire("MOTIF", QVariant());
        Ecrire("PEREMPTION", QVariant());
        return true;
    }
    // An entry keeps its mark (a surplus found at a count); its date is asked when odd.
    QDate peremption, jour;
    LireDate(Stock(), QStringLiteral("PEREMPTION"), peremption);
    LireDate(Stock(), QStringLiteral("DATE_OP"), jour);
    // Strictly before: for an entry on 12/03, a date of 11/03 asks the question and 12/03 passes
    // without one. Cancel is the default answer, and it brings the user back to the date box.
    if (peremption.isValid() && jour.isValid() && peremption < jour) {
        return Dialogs().message(
                   this, {QMessageBox::Question, QStringLiteral("À consommer avant le"),
                          QStringLiteral("La date « À consommer avant le » (%1) est avant le jour "
                                         "de l'entrée (%2) : l'enregistrer quand même ?")
                              .arg(DateCourte(peremption), DateCourte(jour)),
                          QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel}) ==
               QMessageBox::Ok;
    }
    return true;
}

void TFSTOCK3::Accepter() {
    if (!EcrireSuivi()) {
        ui->DBE_PEREMPTION->setFocus();
        return;
    }
    // The movement is stored while the window is open: when the file is busy or the stock
    // check refuses it, what was typed stays for another try or a correction.
    for (;;) {
        try {
            // accept() comes after Post, so the window closes only once the record was taken; an
            // error jumps past it into the handler.
            Stock().Post();
            accept();
            return;
        } catch (const EDatabaseError& e) {
            // A busy file can be tried again with the same values. Cancelling the retry does not
            // close the editor: it returns to the form with the record still being edited.
            if (e.Verrouille()) {
                if (Dialogs().message(this, {QMessageBox::Question, QStringLiteral("Qorda"),
                                             QStringLiteral("Le fichier est utilisé par un autre "
                                                            "programme ; réessayer ?"),
                                             QMessageBox::Retry | QMessageBox::Cancel,
                                             QMessageBox::Retry}) == QMessageBox::Retry) {
                    continue;
                }
                return;
            }
            AfficherErreur(fdb->MessageEcriture(e), QString(), this);
            return;
        }
    }
}

// Opens the editor on a new movement of the given nature or on the current one. False covers the
// cases where nothing was opened, the user gave up or the record was not saved. `nature` is used
// only when adding; a modification reads its own from the record.
bool SaisirMouvement(bool ajout, int nature, QWidget* parent) {
    if (!fdb) {
        return false;
    }
    // Figures another program changed are read again before the editor starts from them.
    fdb->Actualiser();
    TDataSet& st = fdb->db_STOCK;
    // A modification needs a current record to start from.
    if (!ajout && st.IsEmpty()) {
        return false;
    }
    int code = 0;
    LireEntier(fdb->db_ARTICLES, QStringLiteral("CODE_ART"), code);
    TStockAvant avant = StockFinJournee(code);
    int numMvt = 0;
    try {
        if (ajout) {
            // No exit is started for an article with nothing in the store.
            if (EstSortie(nature) && Arrondi2(avant.quantite) <= 0) {
                return false;
            }
            st.Append();
            st.FieldByName(QStringLiteral("NAT_OP")).SetValue(nature);
        } else {
            st.Edit();
            int natureLue = 0;
            double quantite = 0, pu = 0;
            LireEntier(st, QStringLiteral("NAT_OP"), natureLue);
            LireReel(st, QStringLiteral("QUANTITE"), quantite);
            LireReel(st, QStringLiteral("PU"), pu);
            LireEntier(st, QStringLiteral("NUM_MVT"), numMvt);
            // Takes the movement's own effect out of the day's closing stock, so the form can add
            // it back as it is retyped. With 6 left after an exit of 4 at 2.50, signe is -1: the
            // quantity goes back to 10 and the value rises by 10. An entry is subtracted instead.
            const double signe = natureLue == 10 ? 1 : -1;
            avant.quantite -= signe * quantite;
            avant.valeur -= signe * quantite * pu;
        }
    } catch (const EDatabaseError& e) {
        // Append or Edit may already have taken effect when the error came, so the record is given
        // up in the same way as after a cancelled editor.
        fdb->SaveDataSet(st, false);
        // Nothing opens: the user is told why rather than left pressing the button again.
        AfficherErreur(fdb->MessageEcriture(e));
        return false;
    }
    // numMvt is 0 for a new movement; for a modification it carries the number of the one being
    // edited. Declared before the form, which holds a reference to it.
    TControleStock controle(code, fdb->DateTravail(), numMvt);
    bool accepte = false;
    {
        // The inner block destroys the form, with its bound boxes and its connection to the
        // dataset, before SaveDataSet closes the edit on that same dataset.
        TFSTOCK3 form(controle, avant.quantite, avant.valeur, ajout, parent);
        accepte = Dialogs().execForm(form) == QDialog::Accepted;
    }
    // When accepted, the record was already posted by Accepter; otherwise this drops the edit. Its
    // result is what the caller gets.
    return fdb->SaveDataSet(st, accepte);
}

#include "moc_UFSTOCK3.cpp"
