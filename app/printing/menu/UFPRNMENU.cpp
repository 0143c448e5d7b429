/*
 * Provides one parameter panel shared by several documents of the print menu. The table kPages
 * lists the boxes of each document; SurPanneau fills in the defaults, stacks those boxes and hides
 * the rest, and LireParametres later uses the same table to know which codes and dates to read
 * back. The values of TChamp serve as positions in champs() and libelle(), so these three orders
 * must change together. DefautsParametres collects the starting values, partly from the current
 * records of the open file.
 */
#include "UFPRNMENU.h"

#include "UCVDates.h"
#include "UCVDialogs.h"
#include "UCVLocale.h"
#include "UCVSaisie.h"
#include "UChamps.h"
#include "UDB.h"
#include "ui_UFPRNMENU.h"

#include <QKeyEvent>

#include <vector>

namespace {

// The fields of the panel, in the order they are stacked.
enum TChamp { CodeArt, CodeFour, NumFacture, Journee, PeriodeDu, PeriodeAu, FaitLe, Modele };

// The panel of one document: its boxes from top to bottom, and the one that takes the focus.
// `focus` has to be among `champs`, as the others are hidden.
struct TPage {
    TTypeDocument type;
    std::vector<TChamp> champs;
    TChamp focus;
};

using T = TTypeDocument;

// A type missing here gets a panel with no box, and its codes and dates are not read.
const TPage kPages[] = {
    {T::FeuilleCredence, {FaitLe}, FaitLe},
    {T::FactureAchat, {CodeFour, NumFacture, FaitLe, Modele}, NumFacture},
    {T::EtatDepenses, {PeriodeDu, PeriodeAu, FaitLe}, PeriodeDu},
    {T::StockParArticle, {CodeArt, PeriodeDu, PeriodeAu, FaitLe}, CodeArt},
    {T::EtatMensuelAlimentation, {Journee}, Journee},
    {T::DepensesMensuelles, {Journee}, Journee},
    {T::CarteMensuelleRepas, {Journee}, Journee},
    {T::MenuHebdomadaire, {PeriodeDu, PeriodeAu, Modele}, PeriodeDu},
    {T::FicheFournisseur, {CodeFour, PeriodeDu, PeriodeAu}, CodeFour},
    {T::FeuilleComptage, {Modele}, Modele},
};

const TPage* page(TTypeDocument type) {
    for (const TPage& p : kPages) {
        if (p.type == type) {
            return &p;
        }
    }
    return nullptr;
}

// A null page, for a type without an entry, shows nothing.
bool montre(const TPage* p, TChamp c) {
    return p != nullptr && std::find(p->champs.begin(), p->champs.end(), c) != p->champs.end();
}

constexpr int kHaut = 10;
constexpr int kEcart = 6;

// Gives an empty text, not "0", when the data set is closed or empty or the field cannot be read
// as an integer.
QString texteEntier(const TDataSet& ds, const QString& champ) {
    int valeur = 0;
    if (ds.Active() && !ds.IsEmpty() && LireEntier(ds, champ, valeur)) {
        return QString::number(valeur);
    }
    return {};
}

// Text that is not a whole number gives 0, so the "*" set for the stock by article reads as 0.
int entier(const QString& texte) {
    bool ok = false;
    const int v = texte.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// A date that cannot be read keeps the previous value.
bool lireDate(const QString& texte, QDate& date) {
    const QDate d = TexteEnDate(texte);
    if (d.isValid()) {
        date = d;
    }
    return d.isValid();
}

} // namespace

TDefautsParametres DefautsParametres(const QDate& journee, const QDate& aujourdhui) {
    TDefautsParametres d;
    d.journee = journee;
    d.aujourdhui = aujourdhui;
    // Without an open data module the three codes stay empty and only the two dates are set.
    if (fdb) {
        d.code_art = texteEntier(fdb->db_ARTICLES, QStringLiteral("CODE_ART"));
        d.code_four = texteEntier(fdb->db_fournisseur, QStringLiteral("code_four"));
        d.num_facture = texteEntier(fdb->db_FACTURES, QStringLiteral("NUM_FACTURE"));
    }
    return d;
}

TFPRNMENU::TFPRNMENU(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::FPRNMENU>()) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("FPRNMENU"));
    for (QWidget* c : champs()) {
        c->installEventFilter(this);
    }
    connect(ui->LBModele, &QListWidget::itemDoubleClicked, this, &TFPRNMENU::ModeleChoisi);
    for (QLineEdit* e : {ui->EJournee, ui->EPeriode_du, ui->EPeriode_au, ui->EFaitle}) {
        SurveillerDate(e);
    }
    for (QLineEdit* e : {ui->ECode_art, ui->ECode_four, ui->ENum_facture, ui->EJournee,
                         ui->EPeriode_du, ui->EPeriode_au, ui->EFaitle}) {
        // Data-entry boxes force upper case.
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            // setText() does not emit textEdited, so this does not call itself again. It does move
            // the cursor to the end, hence the position saved and put back for typing in the
            // middle of a word.
            if (t != t.toUpper()) {
                const int pos = e->cursorPosition();
                e->setText(t.toUpper());
                e->setCursorPosition(pos);
            }
        });
    }
}

TFPRNMENU::~TFPRNMENU() = default;

QFrame* TFPRNMENU::P1() const {
    return ui->P1;
}

// Same order as TChamp, since SurPanneau picks the boxes by that value.
QList<QWidget*> TFPRNMENU::champs() const {
    return {ui->ECode_art,   ui->ECode_four,  ui->ENum_facture, ui->EJournee,
            ui->EPeriode_du, ui->EPeriode_au, ui->EFaitle,      ui->LBModele};
}

QWidget* TFPRNMENU::libelle(QWidget* champ) const {
    const QList<QWidget*> l = {ui->LCode_art,   ui->LCode_four,  ui->LNum_facture, ui->LJournee,
                               ui->LPeriode_du, ui->LPeriode_au, ui->LFaitle,      ui->LModele};
    // value() gives null for a widget that is not one of the boxes, where indexOf() returns -1.
    return l.value(champs().indexOf(champ));
}

QList<QWidget*> TFPRNMENU::ChampsActifs() const {
    QList<QWidget*> actifs;
    for (QWidget* c : champs()) {
        // isHidden() tells the boxes left out by SurPanneau from those merely not on screen
        // because a parent is hidden.
        if (!c->isHidden() && c->isEnabled()) {
            actifs << c;
        }
    }
    return actifs;
}

void TFPRNMENU::SurPanneau(TTypeDocument type, const TDefautsParametres& d) {
    const QList<QWidget*> tous = champs();
    // The panel still carries the boxes of the document shown before, so all are hidden before the
    // right ones come back.
    for (QWidget* c : tous) {
        c->hide();
        libelle(c)->hide();
    }
    // The period starts as the whole month of `aujourdhui`; the weekly menu replaces it below with
    // the week of `journee`.
    ui->EPeriode_du->setText(DateCourte(PremierJourMois(d.aujourdhui)));
    ui->EPeriode_au->setText(DateCourte(DernierJourMois(d.aujourdhui)));
    ui->ECode_art->setText(d.code_art);
    ui->ECode_four->setText(d.code_four);
    ui->ENum_facture->setText(d.num_facture);
    ui->EJournee->setText(DateCourte(d.journee));
    ui->EFaitle->setText(DateCourte(d.aujourdhui));

    ui->LBModele->clear();
    if (type == T::FactureAchat) {
        ui->LBModele->addItems({QStringLiteral("Facture 1er Modèle (Qr)"),
                                QStringLiteral("Facture 2em Modèle (Excel)")});
        // No model is chosen beforehand: LireParametres returns -1 until the user picks a line.
        ui->LBModele->setCurrentRow(-1);
    } else if (type == T::StockParArticle) {
        // Replaces the code of the current article set above.
        ui->ECode_art->setText(QStringLiteral("*"));
    } else if (type == T::MenuHebdomadaire) {
        ui->EPeriode_du->setText(DateCourte(DebutSemaine(d.journee)));
        ui->EPeriode_au->setText(DateCourte(FinSemaine(d.journee)));
        ui->LBModele->addItems({QStringLiteral("MENU HEBDOMADAIRE EN FRANCAIS"),
                                QStringLiteral("MENU HEBDOMADAIRE EN ARABE (Word)"),
                                QStringLiteral("MENU HEBDOMADAIRE EN FRANCAIS (Word)")});
        ui->LBModele->setCurrentRow(0);
    } else if (type == T::FeuilleComptage) {
        ui->LBModele->addItems({QStringLiteral("Avec les quantités en écritures"),
                                QStringLiteral("Sans les quantités (comptage à l'aveugle)")});
        ui->LBModele->setCurrentRow(0);
    }

    const TPage* p = page(type);
    if (p == nullptr) {
        return;
    }
    int haut = kHaut;
    for (TChamp c : p->champs) {
        // The enum value is the index: CodeArt is 0, Modele is 7.
        QWidget* champ = tous[c];
        QWidget* lib = libelle(champ);
        champ->move(champ->x(), haut);
        lib->move(lib->x(), haut);
        champ->show();
        lib->show();
        // The taller of box and label sets the step. With rows 24 high, the tops are 10, then 10 +
        // 24 + 6 = 40, then 70.
        haut += qMax(champ->height(), lib->height()) + kEcart;
    }
    tous[p->focus]->setFocus();
}

// Fills `p` from the boxes the document shows; the fields of the others keep what `p` already
// held. False is returned in one case, an unreadable day on a monthly statement, after the message
// and with the focus on that box.
bool TFPRNMENU::LireParametres(TTypeDocument type, TParametresEdition& p) {
    const TPage* page_ = page(type);
    p.type = type;
    if (montre(page_, CodeArt)) {
        p.code_art = entier(ui->ECode_art->text());
    }
    if (montre(page_, CodeFour)) {
        p.code_four = entier(ui->ECode_four->text());
    }
    if (montre(page_, NumFacture)) {
        p.num_facture = entier(ui->ENum_facture->text());
    }
    // The order of the tests matters: lireDate must run for any document showing the day, while
    // the refusal concerns monthly statements only. Elsewhere a bad day silently leaves the
    // earlier value.
    if (montre(page_, Journee) && !lireDate(ui->EJournee->text(), p.journee) &&
        EstEtatMensuel(type)) {
        AfficherErreur(QStringLiteral("La journée \"") + ui->EJournee->text().trimmed() +
                           QStringLiteral("\" n'est pas une date valide (jj/mm/aaaa)."),
                       QStringLiteral("Editions"), this);
        ui->EJournee->setFocus();
        return false;
    }
    if (montre(page_, PeriodeDu)) {
        // The result is not looked at: an unreadable bound leaves the date already in `p`.
        lireDate(ui->EPeriode_du->text(), p.periode_du);
    }
    if (montre(page_, PeriodeAu)) {
        lireDate(ui->EPeriode_au->text(), p.periode_au);
    }
    if (montre(page_, FaitLe)) {
        lireDate(ui->EFaitle->text(), p.fait_le);
        if (p.fait_le.isValid()) {
            // Writes back the date really kept, so that after unreadable text the box shows what
            // will be used.
            ui->EFaitle->setText(DateCourte(p.fait_le));
        }
    }
    // The weekly menu reads its model too: without it a French printed menu could come out
    // as the Word document chosen before.
    if (type == T::FactureAchat || type == T::MenuHebdomadaire || type == T::FicheFournisseur ||
        type == T::FeuilleComptage) {
        // The supplier sheet has an empty list, so it reads -1 here, which clears a model left by
        // an earlier document.
        p.modele = ui->LBModele->currentRow();
    }
    return true;
}

bool TFPRNMENU::eventFilter(QObject* objet, QEvent* evenement) {
    if (evenement->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(objet, evenement);
    }
    const int touche = static_cast<QKeyEvent*>(evenement)->key();
    const bool entree = touche == Qt::Key_Return || touche == Qt::Key_Enter;
    const bool liste = objet == ui->LBModele;
    // The model list keeps its arrows for its own lines.
    if (!entree && (liste || (touche != Qt::Key_Down && touche != Qt::Key_Up))) {
        return QWidget::eventFilter(objet, evenement);
    }
    const QList<QWidget*> actifs = ChampsActifs();
    const int i = actifs.indexOf(static_cast<QWidget*>(objet));
    // A box that is hidden or disabled has no place in the cycle, so its key is handled normally.
    if (i < 0) {
        return QWidget::eventFilter(objet, evenement);
    }
    const int n = int(actifs.size());
    // Wraps at both ends. The purchase invoice has four boxes: Up from 0 gives (0 + 4 - 1) % 4 =
    // 3, the model list, and Enter there gives 0. The moves follow champs(), which matches the
    // screen as long as kPages lists boxes in TChamp order.
    const int suivant = touche == Qt::Key_Up ? (i + n - 1) % n : (i + 1) % n;
    actifs[suivant]->setFocus();
    return true;
}

#include "moc_UFPRNMENU.cpp"
