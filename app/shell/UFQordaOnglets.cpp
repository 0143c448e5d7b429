// The tabs of the main window: the grids' bindings, the suppliers, the tabs' own classes wired
// to the window, and the change of tab.

#include "UFQorda.h"

#include "ui_UFQorda.h"

#include "UCVFormulaires.h"
#include "UCVLib.h"
#include "UCVLocale.h"
#include "UChamps.h"
#include "UDBControles.h"
#include "UIdentiteOrganisme.h"
#include "UOngletArchive.h"
#include "UOngletHistorique.h"
#include "UOngletMenu.h"
#include "UOngletPoints.h"
#include "UOperationsFichiers.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace {

// Each value pairs a horizontal with a vertical flag: an alignment given as right alone would no
// longer ask for vertical centring.
constexpr Qt::Alignment kDroite = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;

} // namespace

// Needs the widgets only and reads no data set, so it can run with no file open; the columns and
// data sets come later, in lierDonnees(). The tab objects get the window as parent. Their signals
// come back to the window's methods, so a tab asks for a change of day or file and the window
// carries it out.
void TFQorda::construireOnglets() {
    m_menu = new TOngletMenu({ui->SGEffectifs,
                              ui->SGRecap,
                              ui->LRecap,
                              {ui->DBMemo1, ui->DBMemo2, ui->DBMemo3, ui->DBMemo4},
                              ui->LPersonnes,
                              ui->LSortiesJour,
                              ui->LDepensePersonne,
                              ui->LMagasinCeJour,
                              ui->BEditerMenu,
                              ui->BSupprimerMenu},
                             this);
    connect(m_menu, &TOngletMenu::Modifie, this, &TFQorda::Refresh);
    m_historique = new TOngletHistorique(ui->LVHistorique, this);
    connect(m_historique, &TOngletHistorique::JourChoisi, this, &TFQorda::montrerJour);
    // The widgets are matched by position with the fields of TOngletArchive::Widgets: group, list,
    // open, delete, default file, browse. The two buttons in the middle have the same type, so
    // swapping them would still compile and would put the deletion behind the wrong button.
    m_archive = new TOngletArchive(
        {ui->GBArchive, ui->LBArchive, ui->BOuvrir, ui->BSupprimer, ui->EDefaut, ui->BBrowse},
        this);
    connect(m_archive, &TOngletArchive::Ouvrir, this, &TFQorda::ouvrirArchive);
    m_points = new TOngletPoints({ui->GBPoints, ui->TVPoints, ui->BRestaurerPoint}, this);
    connect(m_points, &TOngletPoints::Restaurer, this, &TFQorda::restaurerPoint);

    connect(ui->PC0, &QTabWidget::currentChanged, this, [this] { PC0Change(); });
    connect(ui->EFiltreArticles, &QLineEdit::textChanged, this, [this] { filtrerArticles(); });
    connect(ui->CBJournee, &QCheckBox::clicked, this, [this] { filtrerArticles(); });
    connect(ui->EFiltreFournisseurs, &QLineEdit::textChanged, this,
            [this] { filtrerFournisseurs(); });
    // Data-entry boxes force upper case.
    for (QLineEdit* e : {ui->EFiltreArticles, ui->EFiltreFournisseurs}) {
        // textEdited comes from the user's typing and not from setText(), so the correction
        // doesn't call itself again. setText() sends the cursor to the end, hence the saved
        // position: typing "b" inside "AC" gives "AbC", then "ABC" with the cursor still after the
        // B. It does emit textChanged, so the filter runs on the upper-case text.
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            if (t != t.toUpper()) {
                const int p = e->cursorPosition();
                e->setText(t.toUpper());
                e->setCursorPosition(p);
            }
        });
    }

    // Double click (and Enter) on a grid: modify the row, or add one to an empty grid.
    const std::pair<TDBGrid*, std::pair<QAction*, QAction*>> grilles[] = {
        {ui->DBGrid1, {ui->Action_modifier_article, ui->Action_ajouter_article}},
        {ui->DBGrid2, {ui->Action_modifier_mvt, ui->Action_ajouter_mvt_entree}},
        {ui->DBGrid3, {ui->Action_modifier_four, ui->Action_ajouter_four}},
        {ui->DBGrid4, {ui->Action_modifier_facture, ui->Action_ajouter_facture}},
        {ui->DBGrid5, {ui->Action_ph_modifier, ui->Action_ph_ajouter}},
    };
    for (const auto& [grille, actions] : grilles) {
        // The actions are kept on the grid by object name, and eventFilter() finds them again with
        // findChild(). An action renamed after this point would no longer be found, and the double
        // click would do nothing.
        grille->setProperty("modifier", actions.first->objectName());
        grille->setProperty("ajouter", actions.second->objectName());
        grille->installEventFilter(this);
        // Only the grid carries this mark, not its viewport, though both are filtered.
        // eventFilter() tests it so that a resize is handled for the grid and not a second time
        // for its viewport.
        grille->setProperty("grille", true);
        grille->viewport()->installEventFilter(this);
        grille->setSelectionBehavior(QAbstractItemView::SelectRows);
        grille->setSelectionMode(QAbstractItemView::SingleSelection);
        grille->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grille->verticalHeader()->setDefaultSectionSize(grille->fontMetrics().height() + 6);
        grille->setAlternatingRowColors(true);
    }
}

// Binds the grids and boxes to the data sets once. Without an open fdb it returns before setting
// m_lie, so a later call can still do the work.
void TFQorda::lierDonnees() {
    if (m_lie || !fdb) {
        return;
    }
    // A second pass would connect the slots below again, running each one twice per signal, and
    // would create a second TDBEdit for each supplier box.
    m_lie = true;
    fdb->SetFiltres(this);
    // The widths were chosen for a small 8-point font: they grow with the desktop's font.
    const double echelle = std::clamp(fontMetrics().averageCharWidth() / 5.5, 1.0, 2.0);
    // Scales a width and rounds it to the nearest pixel. With an average character of 8 pixels the
    // scale is 8 / 5.5 = 1.45, and a width of 35 becomes 51. The clamp keeps a smaller font from
    // shrinking the columns and a larger one from more than doubling them.
    const auto largeur = [echelle](int l) { return int(l * echelle + 0.5); };
    // Amount columns as wide as a store's largest figures, no wider.
    const int montant = fontMetrics().horizontalAdvance(QStringLiteral("00 000.00")) + 12;
    ui->DBGrid1->SetDataSet(
        &fdb->db_ARTICLES,
        {{QStringLiteral("CODE_ART"), QStringLiteral("Art"), largeur(35), {}, {}},
         {QStringLiteral("DESIGNATION"), QStringLiteral("Désignations"), largeur(100), {}, {}},
         {QStringLiteral("VEILLE"), QStringLiteral("Veille"), montant, kDroite, {}},
         {QStringLiteral("ENTREE"), QStringLiteral("Entrées"), montant, kDroite, {}},
         {QStringLiteral("SORTIE"), QStringLiteral("Sorties"), montant, kDroite, {}},
         {QStringLiteral("RESTES"), QStringLiteral("Restes"), montant, kDroite, {}}});
    ui->DBGrid2->SetDataSet(
        &fdb->db_STOCK,
        {{QStringLiteral("NUM_MVT"), QStringLiteral("Numéro"), largeur(50), {}, {}},
         {QStringLiteral("LNature"), QStringLiteral("Nature"), largeur(80), {}, {}},
         {QStringLiteral("QUANTITE"), QStringLiteral("Quantité"), largeur(80), kDroite, {}},
         {QStringLiteral("PU"), QStringLiteral("PU"), largeur(80), kDroite, {}},
         {QStringLiteral("CODE_FOUR"), QStringLiteral("Fournisseur"), largeur(50), {}, {}},
         {QStringLiteral("OBS"), QStringLiteral("Observation"), largeur(120), {}, {}}});
    ui->DBGrid3->SetDataSet(
        &fdb->db_fournisseur,
        {{QStringLiteral("code_four"), QStringLiteral("Code"), largeur(34), {}, {}},
         {QStringLiteral("nom_prenom"), QStringLiteral("Noms et Prénoms"), largeur(150), {}, {}},
         {QStringLiteral("adresse"), QStringLiteral("Adresse"), 190, {}, {}},
         {QStringLiteral("rib"),
          QStringLiteral("Relevé d'identité bancaire"),
          fontMetrics().horizontalAdvance(QStringLiteral("00000000000000000000")) + 16,
          kCentre,
          {}}});
    ui->DBGrid4->SetDataSet(
        &fdb->db_FACTURES,
        {{QStringLiteral("NUM_FACTURE"), QStringLiteral("N°Fact"), largeur(45), {}, {}},
         {QStringLiteral("DATE_FACTURE"), QStringLiteral("Date"), largeur(75), kCentre, {}},
         {QStringLiteral("PERIODE_DU"), QStringLiteral("Période du"), largeur(75), kCentre, {}},
         {QStringLiteral("PERIODE_AU"), QStringLiteral("Période au"), largeur(75), kCentre, {}},
         {QStringLiteral("total"), QStringLiteral("Montant"), largeur(110), kDroite, {}},
         {QStringLiteral("OBS"), QStringLiteral("Observation"), 0, {}, {}}});
    ui->DBGrid5->SetDataSet(
        &fdb->db_menu_liste,
        {{QStringLiteral("nom"), QStringLiteral("Noms et Prénoms"), largeur(120), {}, {}},
         {QStringLiteral("m1"), QStringLiteral("Petit Déj"), largeur(60), kCentre, {}},
         {QStringLiteral("m2"), QStringLiteral("Déjeuner"), largeur(60), kCentre, {}},
         {QStringLiteral("m4"), QStringLiteral("Dîner"), largeur(44), kCentre, {}}});
    m_menu->Lier(*fdb);
    // Two rows in view under the headings, measured now that the grids have their columns.
    for (TDBGrid* g : {ui->DBGrid1, ui->DBGrid2, ui->DBGrid3, ui->DBGrid4, ui->DBGrid5}) {
        // With a heading of 24 pixels, rows of 22 and a frame of 1, the minimum is 24 + 2 × 22 + 2
        // × 1 = 70. The row height is the one set in construireOnglets().
        g->setMinimumHeight(g->horizontalHeader()->sizeHint().height() +
                            2 * g->verticalHeader()->defaultSectionSize() + 2 * g->frameWidth());
    }
    for (QLineEdit* e : ui->GBFournisseur->findChildren<QLineEdit*>()) {
        // The box's object name carries the field: what follows its first four characters is
        // passed as the field name. Renaming a box in the form therefore changes the field it is
        // bound to.
        new TDBEdit(e, &fdb->db_fournisseur, e->objectName().mid(4));
    }
    connect(&fdb->db_ARTICLES, &TDataSet::CurrentChanged, this, &TFQorda::articleCourantChange);
    connect(&fdb->db_ARTICLES, &TDataSet::RowsReset, this, &TFQorda::articleCourantChange);
    connect(&fdb->db_fournisseur, &TDataSet::CurrentChanged, this,
            &TFQorda::fournisseurCourantChange);
    connect(&fdb->db_fournisseur, &TDataSet::RowsReset, this, &TFQorda::fournisseurCourantChange);
}

// Works in three passes whose order matters: first every column goes back to its defined width,
// then the movements and invoices give up room where it is short, and AjusterColonnes() comes
// last, on the widths so obtained. Restoring first keeps the reductions from adding up from one
// resize to the next.
void TFQorda::elargirColonnes() {
    // From the columns' own widths each time, so the grids follow the window's size.
    for (TDBGrid* g : {ui->DBGrid1, ui->DBGrid2, ui->DBGrid3, ui->DBGrid4}) {
        const auto& colonnes = g->Modele()->Colonnes();
        QHeaderView* entete = g->horizontalHeader();
        for (int c = 0; c < colonnes.size(); ++c) {
            // A width of 0, as for the invoices' observation, means no width of its own: the
            // section is left as it is. The others never go below what their heading needs.
            if (colonnes[c].largeur > 0) {
                entete->resizeSection(c, std::max(colonnes[c].largeur, entete->sectionSizeHint(c)));
            }
        }
    }
    // The day's movements on a narrow screen: the number needs no more than its heading and the
    // note gives way down to its heading, so every heading is in view and the figures keep
    // their width.
    QHeaderView* mouvements = ui->DBGrid2->horizontalHeader();
    const int note = mouvements->count() - 1;
    // A grid not yet bound has no section, so the last index is -1 and there is nothing to resize.
    if (note > 0) {
        mouvements->resizeSection(0, mouvements->sectionSizeHint(0));
        // Measured after the number column has shrunk, so the note gives up only what is still
        // missing. With 700 pixels of columns in a viewport of 620 the excess is 80, and a note of
        // 120 drops to 40, or to its heading's width if that is larger.
        const int exces = mouvements->length() - ui->DBGrid2->viewport()->width();
        if (exces > 0) {
            mouvements->resizeSection(note, std::max(mouvements->sectionSizeHint(note),
                                                     mouvements->sectionSize(note) - exces));
        }
    }
    // The invoices likewise: the dates need no more than a date or their heading, so the
    // amount stays in view, whether a scroll bar shows or not.
    QHeaderView* factures = ui->DBGrid4->horizontalHeader();
    // Room for a vertical scroll bar is taken off even when none shows; the viewport's width would
    // change with the bar, and the columns with it.
    const int place = ui->DBGrid4->width() - 2 * ui->DBGrid4->frameWidth() -
                      style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Section 4 is the amount, and its position plus its size is its right edge. At scale 1, and
    // if no heading asks for more, that is 45 + 3 × 75 + 110 = 380: with 350 pixels of room the
    // three dates shrink. The count guards against a grid without its columns.
    if (factures->count() > 4 && factures->sectionPosition(4) + factures->sectionSize(4) > place) {
        const int date =
            ui->DBGrid4->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 12;
        for (int c : {1, 2, 3}) {
            factures->resizeSection(c, std::max(date, factures->sectionSizeHint(c)));
        }
    }
    AjusterColonnes(ui->DBGrid1, {0, 2, 3, 4, 5});
    AjusterColonnes(ui->DBGrid2);
    AjusterColonnes(ui->DBGrid3);
    AjusterColonnes(ui->DBGrid4);
}

// Empty when no file is connected. The leading :: in the call is needed: this method has the same
// name as the free function and would hide it.
QString TFQorda::LigneEtablissement() const {
    if (!fdb || !fdb->Connecte()) {
        return {};
    }
    // The same line as the documents print: an identity never entered falls back to the kind
    // of organisation and the file's place name there and here alike.
    return ::LigneEtablissement(IdentiteOrganisme(), kEditionFR);
}

// With no supplier the name stays empty and the title ends after its fixed part. The refresh is
// skipped while the tabs are hidden.
void TFQorda::fournisseurCourantChange() {
    QString nom;
    if (fdb && fdb->db_fournisseur.Active() && !fdb->db_fournisseur.IsEmpty()) {
        LireTexte(fdb->db_fournisseur, QStringLiteral("nom_prenom"), nom);
    }
    ui->GBFactures->setTitle(QStringLiteral("2-  Factures du Fournisseur ") + nom);
    if (!ui->PC0->isHidden()) {
        Refresh();
    }
}

void TFQorda::show_menu() {
    if (!fdb || !fdb->Connecte()) {
        return;
    }
    m_menu->Afficher(*fdb);
}

void TFQorda::PC0Change() {
    if (ui->PC0->isHidden() || m_dansPC0Change) {
        return;
    }
    // Blocks re-entry: clearing the filters or refreshing may lead back here through signals. It
    // is lowered only on the last line, so a return added in between would leave every later tab
    // change ignored.
    m_dansPC0Change = true;
    ui->EFiltreArticles->clear();
    ui->EFiltreFournisseurs->clear();
    Refresh();
    show_menu();
    QWidget* onglet = ui->PC0->currentWidget();
    // F1 opens the guide at the tab's page.
    const std::pair<QWidget*, const char*> pages[] = {{ui->TSMouvements, "mouvements"},
                                                      {ui->TSMenu, "menu"},
                                                      {ui->TSHistorique, "historique"},
                                                      {ui->TSFournisseurs, "fournisseurs"},
                                                      {ui->TSArchive, "sauvegarder"}};
    for (const auto& [page, ancre] : pages) {
        if (onglet == page) {
            setProperty("aide", QString::fromLatin1(ancre));
        }
    }
    if (onglet == ui->TSHistorique) {
        if (fdb) {
            m_historique->Afficher(*fdb);
        } else {
            m_historique->Vider();
        }
    } else if (onglet == ui->TSArchive) {
        m_archive->Afficher();
        // With no file connected the restore points get an empty path instead of the path of a
        // closed file.
        m_points->Afficher(fdb && fdb->Connecte() ? fdb->CheminBase : QString());
    }
    m_dansPC0Change = false;
}

// Goes through the date box, as if the day had been typed and confirmed. A day outside the open
// sheet's year is ignored.
void TFQorda::montrerJour(const QDate& jour) {
    if (!fdb || jour.year() != fdb->DateTravail().year()) {
        return;
    }
    ouvrirBoiteDate();
    m_boiteDate->setText(DateCourte(jour));
    validerBoiteDate();
    ui->PC0->setCurrentWidget(ui->TSMouvements);
    // Changing the tab emits currentChanged only if another tab was showing; the direct call
    // refreshes the page when the movements were already in front.
    PC0Change();
    filtrerArticles();
}

void TFQorda::ouvrirArchive(const QString& chemin) {
    // Opening an archive does not change the default file.
    const QString defaut = Profile().Lire(QStringLiteral("DATABASENAME"));
    // The order counts: the default is read before anything changes, the old file is closed, the
    // path is in place before connecter() runs, and the default is written back last, over
    // whatever the connection stored there.
    deconnecter();
    m_prochainFichier = chemin;
    connecter();
    Profile().Ecrire(QStringLiteral("DATABASENAME"), defaut);
    ui->PC0->setCurrentWidget(ui->TSMouvements);
}

void TFQorda::restaurerPoint(const QString& point) {
    if (m_operations->RestaurerPoint(*this, point)) {
        // The file reopened: the tab shows its points, the one just made first.
        ui->PC0->setCurrentWidget(ui->TSArchive);
        m_points->Afficher(fdb && fdb->Connecte() ? fdb->CheminBase : QString());
    }
}

bool TFQorda::eventFilter(QObject* objet, QEvent* evenement) {
    if (evenement->type() == QEvent::Resize && objet->property("grille").toBool() && fdb &&
        fdb->Actif()) {
        // Queued so that the columns are sized once the grid has finished its own resize; at this
        // moment the filter runs before the grid has handled the event, and its viewport still has
        // the old width.
        QMetaObject::invokeMethod(
            this, [this] { elargirColonnes(); }, Qt::QueuedConnection);
    }
    // The filter receives events from the grid and from its viewport; both are brought back to the
    // grid here, while objet still tells which of the two was hit.
    QObject* grille = objet;
    if (auto* w = qobject_cast<QWidget*>(objet); w && qobject_cast<TDBGrid*>(w->parent())) {
        grille = w->parent();
    }
    auto* g = qobject_cast<TDBGrid*>(grille);
    if (!g) {
        return QMainWindow::eventFilter(objet, evenement);
    }
    // Returns whether the gesture was taken, not whether an action ran: a disabled action does
    // nothing but still gives true. "ajouter" is chosen only for a double click on a grid with no
    // rows; Enter asks for "modifier".
    const auto lancer = [this, g](bool parDoubleClic) {
        TDataSet* ds = g->Modele()->DataSet();
        const bool vide = !ds || !ds->Active() || ds->IsEmpty();
        // The invoice grid answers the double click only.
        if (!parDoubleClic && g == ui->DBGrid4) {
            return false;
        }
        QAction* a = findChild<QAction*>(
            g->property(vide && parDoubleClic ? "ajouter" : "modifier").toString());
        if (a && a->isEnabled()) {
            a->trigger();
        }
        return true;
    };
    // Mouse events reach the viewport and key presses the grid itself, hence the two different
    // tests on objet. Returning true keeps the event from the grid's own handling.
    if (evenement->type() == QEvent::MouseButtonDblClick && objet == g->viewport()) {
        lancer(true);
        return true;
    }
    if (evenement->type() == QEvent::KeyPress && objet == g) {
        const int touche = static_cast<QKeyEvent*>(evenement)->key();
        if ((touche == Qt::Key_Return || touche == Qt::Key_Enter) && lancer(false)) {
            return true;
        }
    }
    return QMainWindow::eventFilter(objet, evenement);
}
