/*
 * Lets the user count the store's foodstuffs against their book stock and then post the
 * differences or keep the count for later. SaisirInventaire builds the inventory from the day's
 * balances, takes up a stored count if there is one and runs the dialog. Grid row i, line i of
 * m_inventaire.Lignes() and m_erreurs[i] stand for the same foodstuff, so rows must not be sorted
 * or removed on their own. A typed quantity goes from the delegate to compteChange, which updates
 * the line and then redraws the row and the totals. m_remplissage is raised while the code itself
 * writes cells, so those writes are not taken for typing.
 */
#include "UFInventaire.h"

#include "UCVDialogs.h"
#include "UCVFormulaires.h"
#include "UCVLocale.h"
#include "UCVMontant.h"
#include "UDB.h"
#include "UListeDenrees.h"
#include "ui_UFInventaire.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace {

// The order fixes the grid's layout: the heading labels follow it, and cCompte must stay equal to
// kColonneCompte (3) in the header. NombreColonnes comes last and so gives the count, 7.
enum Colonne { cCode, cDesignation, cLivre, cCompte, cEcart, cPu, cValeur, NombreColonnes };

// The counted box: Enter stores what was typed and goes to the next foodstuff's box.
class TDelegueCompte : public QStyledItemDelegate {
public:
    // `suivant` is run after the editor has been told to close; it decides which box comes next,
    // so the delegate knows nothing of hidden rows.
    TDelegueCompte(QObject* parent, std::function<void()> suivant)
        : QStyledItemDelegate(parent), m_suivant(std::move(suivant)) {}

protected:
    // The commit comes first: the view writes the text into the cell, which runs compteChange,
    // before the editor closes and the current cell moves. NoHint keeps the view from choosing a
    // next cell itself, and returning true stops the base delegate from handling the same Enter
    // again.
    bool eventFilter(QObject* editeur, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                auto* w = qobject_cast<QWidget*>(editeur);
                emit commitData(w);
                emit closeEditor(w, QAbstractItemDelegate::NoHint);
                m_suivant();
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(editeur, e);
    }

private:
    std::function<void()> m_suivant;
};

// The item has no owner until setItem hands it to the grid. Editing is off unless asked for, which
// leaves the counted column as the one the user can type in.
QTableWidgetItem* cellule(const QString& texte, bool droite, bool modifiable = false) {
    auto* item = new QTableWidgetItem(texte);
    item->setTextAlignment((droite ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (modifiable) {
        f |= Qt::ItemIsEditable;
    }
    item->setFlags(f);
    return item;
}

// No count gives an empty text, so a foodstuff not yet counted stays distinct from one counted as
// 0.
QString quantite(const std::optional<double>& q) {
    return q ? FormatMontantBrut(*q) : QString();
}

} // namespace

// Takes the inventory by value and keeps it for the life of the dialog. The grid is filled before
// itemChanged is connected, and the first count box is made current so that typing can start at
// once.
TFInventaire::TFInventaire(TInventaire inventaire, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFInventaire>()),
      m_inventaire(std::move(inventaire)) {
    ui->setupUi(this);
    const QString jour = DateCourte(m_inventaire.Jour());
    setWindowTitle(QStringLiteral("Inventaire du ") + jour);
    ui->LTitre->setText(QStringLiteral("Inventaire du magasin au ") + jour +
                        QStringLiteral(" (fin de journée)"));
    QFont gras = ui->LTitre->font();
    gras.setBold(true);
    gras.setPointSize(gras.pointSize() + 2);
    ui->LTitre->setFont(gras);
    QTableWidget* g = ui->GInventaire;
    g->setColumnCount(NombreColonnes);
    g->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Désignation"),
                                  QStringLiteral("Stock en écritures"),
                                  QStringLiteral("Quantité comptée"), QStringLiteral("Écart"),
                                  QStringLiteral("Prix unitaire"),
                                  QStringLiteral("Valeur de l'écart")});
    g->verticalHeader()->hide();
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                       QAbstractItemView::EditKeyPressed);
    // The grid does not own a column delegate, hence the dialog as its parent. The callback looks
    // for the next row the filter left visible: with rows 3 and 4 hidden, Enter on row 2 goes to
    // row 5. On the last visible row the current cell stays where it is.
    g->setItemDelegateForColumn(cCompte, new TDelegueCompte(this, [this] {
                                    QTableWidget* t = ui->GInventaire;
                                    for (int r = t->currentRow() + 1; r < t->rowCount(); ++r) {
                                        if (!t->isRowHidden(r)) {
                                            t->setCurrentCell(r, cCompte);
                                            break;
                                        }
                                    }
                                    t->setFocus();
                                }));
    g->installEventFilter(this);
    g->setAccessibleName(QStringLiteral("Comptage des denrées"));
    ui->EFiltre->setAccessibleName(QStringLiteral("Filtre des denrées"));
    // Must come before remplir, since afficherLigne reads m_erreurs by row number.
    m_erreurs.resize(m_inventaire.Lignes().size());
    remplir();
    const QFontMetrics fm(g->font());
    const int montant = fm.horizontalAdvance(QStringLiteral("999 999 999.99")) + 16;
    g->setColumnWidth(cCode, fm.horizontalAdvance(QStringLiteral("00000")) + 16);
    g->setColumnWidth(cDesignation, fm.horizontalAdvance(QStringLiteral("M")) * 22);
    for (int c = cLivre; c < NombreColonnes; ++c) {
        // A figure column is as wide as the sample amount or its own heading, whichever is wider,
        // so neither is cut.
        g->setColumnWidth(
            c, std::max(montant, fm.horizontalAdvance(g->horizontalHeaderItem(c)->text()) + 16));
    }
    g->horizontalHeader()->setStretchLastSection(true);
    connect(g, &QTableWidget::itemChanged, this, &TFInventaire::compteChange);
    connect(ui->EFiltre, &QLineEdit::textChanged, this, &TFInventaire::filtrer);
    connect(ui->CBEcarts, &QCheckBox::toggled, this, &TFInventaire::filtrer);
    connect(ui->BValider, &QPushButton::clicked, this, &TFInventaire::valider);
    connect(ui->BEnregistrer, &QPushButton::clicked, this, &TFInventaire::enregistrer);
    connect(ui->BAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    if (g->rowCount() > 0) {
        g->setCurrentCell(0, cCompte);
    }
    g->setFocus();
    resize(std::max(width(), 980), height());
}

TFInventaire::~TFInventaire() {
    DetacherEnfants(this);
}

// Builds the rows from the inventory's lines, including counts taken up from a stored inventory.
// The flag stays up for the whole loop and the totals are worked out once at the end.
void TFInventaire::remplir() {
    m_remplissage = true;
    QTableWidget* g = ui->GInventaire;
    const auto& lignes = m_inventaire.Lignes();
    g->setRowCount(static_cast<int>(lignes.size()));
    for (int i = 0; i < static_cast<int>(lignes.size()); ++i) {
        const TLigneInventaire& l = lignes[static_cast<std::size_t>(i)];
        g->setItem(i, cCode, cellule(QString::number(l.code), true));
        g->setItem(i, cDesignation, cellule(l.designation, false));
        g->setItem(i, cLivre, cellule(FormatMontant(l.livre), true));
        g->setItem(i, cCompte, cellule(quantite(l.compte), true, true));
        g->setItem(i, cEcart, cellule(QString(), true));
        g->setItem(i, cPu, cellule(FormatMontant(l.pu), true));
        g->setItem(i, cValeur, cellule(QString(), true));
        // Comes after the setItem calls because afficherLigne uses the row's items without
        // checking that they exist.
        afficherLigne(i);
    }
    m_remplissage = false;
    afficherTotaux();
}

// Redraws what follows from the count in one row. The former flag is put back rather than set to
// false: remplir calls this with the flag already up and would otherwise lose its guard after the
// first row.
void TFInventaire::afficherLigne(int i) {
    const bool avant = m_remplissage;
    m_remplissage = true;
    QTableWidget* g = ui->GInventaire;
    const TLigneInventaire& l = m_inventaire.Lignes()[static_cast<std::size_t>(i)];
    const bool erreur = !m_erreurs[static_cast<std::size_t>(i)].isEmpty();
    // Blank when the line has no count or its text was refused; a count equal to the book stock
    // shows a zero difference instead.
    g->item(i, cEcart)->setText(l.compte && !erreur ? FormatMontant(l.Ecart()) : QString());
    g->item(i, cValeur)->setText(l.compte && !erreur ? FormatMontant(l.ValeurEcart()) : QString());
    const QColor rouge(215, 0, 0);
    for (int c : {cEcart, cValeur}) {
        // Red marks a shortage; the default brush takes the colour off again once the count is
        // corrected.
        g->item(i, c)->setForeground(l.Ecart() < 0 ? QBrush(rouge) : QBrush());
    }
    // This changes an item of the counted column, the very one compteChange listens to, so it
    // relies on the flag raised above.
    g->item(i, cCompte)->setBackground(erreur ? QBrush(QColor(255, 215, 215)) : QBrush());
    m_remplissage = avant;
}

// Reacts to what the user typed in a count box; changes to other columns and the code's own writes
// are let through untouched.
void TFInventaire::compteChange(QTableWidgetItem* item) {
    if (m_remplissage || !item || item->column() != cCompte) {
        return;
    }
    const int i = item->row();
    TLigneInventaire& l = m_inventaire.Lignes()[static_cast<std::size_t>(i)];
    const TQuantiteLue q = LireQuantiteComptee(item->text());
    m_erreurs[static_cast<std::size_t>(i)] = q.erreur;
    // A refused text leaves the line without a count, so an earlier accepted quantity does not
    // linger in the totals while the box shows something else.
    l.compte = q.Refusee() ? std::nullopt : q.quantite;
    if (l.compte) {
        // Shown as every quantity is; a refused text stays as typed, to be corrected.
        const bool avant = m_remplissage;
        // Rewriting the text raises itemChanged again; without the flag this method would re-enter
        // itself and read its own formatted text.
        m_remplissage = true;
        item->setText(FormatMontantBrut(*l.compte));
        m_remplissage = avant;
    }
    afficherLigne(i);
    afficherTotaux();
}

// Goes in row order, so correcting one box brings up the next refused one further down.
int TFInventaire::premiereErreur() const {
    for (std::size_t i = 0; i < m_erreurs.size(); ++i) {
        if (!m_erreurs[i].isEmpty()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void TFInventaire::afficherTotaux() {
    const TInventaire::TTotaux t = m_inventaire.Totaux();
    int comptees = 0;
    for (const TLigneInventaire& l : m_inventaire.Lignes()) {
        comptees += l.compte ? 1 : 0;
    }
    // The four amounts are passed in a single arg call, which fills %4 to %7 in one pass. With 3
    // lines counted out of 40 the text starts "Denrées comptées : 3 / 40".
    ui->LTotaux->setText(
        QStringLiteral("Denrées comptées : %1 / %2    Écarts : %3    Valeur en écritures : %4    "
                       "Valeur comptée : %5    Pertes : %6    Excédents : %7")
            .arg(comptees)
            .arg(m_inventaire.Lignes().size())
            .arg(t.ecarts)
            .arg(FormatMontant(t.valeurLivre), FormatMontant(t.valeurComptee),
                 FormatMontant(t.pertes), FormatMontant(t.excedents)));
    const int e = premiereErreur();
    ui->LErreur->setText(
        e < 0 ? QString()
              : QStringLiteral("Article %1 : ")
                        .arg(m_inventaire.Lignes()[static_cast<std::size_t>(e)].code) +
                    m_erreurs[static_cast<std::size_t>(e)]);
}

// Hides rows without touching the inventory: hidden lines still count in the totals and are still
// posted. It runs when the filter text or the check box changes, not after a count, so a row does
// not vanish while the user is working on it.
void TFInventaire::filtrer() {
    const QString f = ui->EFiltre->text().trimmed();
    const bool ecarts = ui->CBEcarts->isChecked();
    for (int i = 0; i < ui->GInventaire->rowCount(); ++i) {
        const TLigneInventaire& l = m_inventaire.Lignes()[static_cast<std::size_t>(i)];
        // The name matches on a part, the code only as a whole: "12" finds article 12 but not
        // article 120, unless its name contains "12".
        const bool texte = f.isEmpty() || l.designation.contains(f, Qt::CaseInsensitive) ||
                           QString::number(l.code) == f;
        ui->GInventaire->setRowHidden(i, !(texte && (!ecarts || l.Ecart() != 0)));
    }
}

bool TFInventaire::eventFilter(QObject* objet, QEvent* evenement) {
    // Enter on a box not being edited opens it (while editing, keys go to the editor).
    if (objet == ui->GInventaire && evenement->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(evenement)->key();
        if ((k == Qt::Key_Return || k == Qt::Key_Enter) &&
            ui->GInventaire->currentColumn() == cCompte) {
            ui->GInventaire->editItem(ui->GInventaire->currentItem());
            // Swallowed here, or the same Enter would go on to the grid and from there to the
            // dialog, where it can press a default button.
            return true;
        }
    }
    return QDialog::eventFilter(objet, evenement);
}

// Ends in reject although the count was stored: SaisirInventaire must answer false, since nothing
// was posted. On a refusal the dialog stays open with the count as typed.
void TFInventaire::enregistrer() {
    if (const QString refus = m_inventaire.Enregistrer(*fdb); !refus.isEmpty()) {
        AfficherErreur(refus, QString(), this);
        return;
    }
    Dialogs().message(this, {QMessageBox::Information, QStringLiteral("Inventaire"),
                             QStringLiteral("Le comptage est enregistré : il sera repris à la "
                                            "prochaine ouverture de l'inventaire du ") +
                                 DateCourte(m_inventaire.Jour()) + u'.',
                             QMessageBox::Ok, QMessageBox::Ok});
    reject();
}

// Posts the count after three gates: no refused text left, the user's consent, and the inventory's
// own checks. Failing one of them leaves the dialog open and the count in place.
void TFInventaire::valider() {
    if (const int e = premiereErreur(); e >= 0) {
        ui->GInventaire->setCurrentCell(e, cCompte);
        AfficherErreur(QStringLiteral("Article %1 : ")
                               .arg(m_inventaire.Lignes()[static_cast<std::size_t>(e)].code) +
                           m_erreurs[static_cast<std::size_t>(e)] +
                           QStringLiteral("\r\nRien n'a été enregistré."),
                       QString(), this);
        return;
    }
    const TInventaire::TTotaux t = m_inventaire.Totaux();
    // An amount is never broken between its groups of digits.
    const auto m = [](double v) { return FormatMontant(v).replace(u' ', QChar(0xA0)); };
    const QString question =
        t.ecarts == 0 ? QStringLiteral("Aucun écart : valider l'inventaire du %1 sans mouvement ?")
                            .arg(DateCourte(m_inventaire.Jour()))
                      : QStringLiteral("Valider l'inventaire du %1 ?\r\n%2 écart(s) : pertes %3, "
                                       "excédents %4, valeur comptée %5.")
                            .arg(DateCourte(m_inventaire.Jour()))
                            .arg(t.ecarts)
                            .arg(m(t.pertes), m(t.excedents), m(t.valeurComptee));
    // Cancel is the default button, so pressing Enter out of habit after the last count does not
    // post.
    if (Dialogs().message(this, {QMessageBox::Question, QStringLiteral("Inventaire"), question,
                                 QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel}) !=
        QMessageBox::Ok) {
        return;
    }
    const QString refus = m_inventaire.Valider(*fdb, fdb->NomUtilisateur);
    if (!refus.isEmpty()) {
        AfficherErreur(refus + QStringLiteral("\r\nRien n'a été enregistré."), QString(), this);
        return;
    }
    accept();
}

// Gives true only when the dialog was accepted, that is after a successful Valider; no connection,
// a closed month, a count kept for later and a cancelled one give false.
bool SaisirInventaire(QWidget* parent) {
    if (!fdb || !fdb->Connecte()) {
        return false;
    }
    fdb->Actualiser();
    const QDate jour = fdb->DateTravail();
    // The sheet's balances answer from memory; without them the file is asked.
    std::vector<TBilanDenree> bilans;
    // The list in memory serves only if it was worked out for the same day; a list of another type
    // or date sends the question to the database.
    if (auto* liste = dynamic_cast<TListeDenrees*>(fdb->ListeDenrees());
        liste && liste->WorkingDate() == jour) {
        bilans = liste->Records();
    } else {
        bilans = CalculerBilansSQL(jour);
    }
    TInventaire inv = TInventaire::Preparer(jour, bilans);
    if (const QString refus = RefusMoisClos(*fdb, jour); !refus.isEmpty()) {
        AfficherErreur(refus, QString(), parent);
        return false;
    }
    if (InventaireEnCours(*fdb, jour)) {
        const int n = inv.Reprendre(*fdb);
        Dialogs().message(parent, {QMessageBox::Information, QStringLiteral("Inventaire"),
                                   QStringLiteral("Le comptage enregistré du %1 est repris (%2 "
                                                  "denrée(s) déjà comptée(s)).")
                                       .arg(DateCourte(jour))
                                       .arg(n),
                                   QMessageBox::Ok, QMessageBox::Ok});
    }
    // The inventory is moved into the form, so `inv` must not be read after this line; the stored
    // count has to be taken up before it.
    TFInventaire form(std::move(inv), parent);
    if (Dialogs().execForm(form) != QDialog::Accepted) {
        return false;
    }
    if (IListeDenrees* l = fdb->ListeDenrees()) {
        l->Recompute(-1);
    }
    return true;
}

#include "moc_UFInventaire.cpp"
