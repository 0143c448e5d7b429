/*
 * Runs the main window: it opens and closes the management file, moves between days, and shows the
 * figures, articles, suppliers and menus of the working day. File operations go through
 * m_operations, while the editing actions call functions attached by name with Brancher. Nearly
 * every change ends in Refresh, which works out again from fdb what is enabled and visible;
 * buttons then follow their actions through QAction::changed. The global fdb may be null or
 * disconnected, so methods test it before using its tables. A timer updates the clock and, once a
 * second, looks for changes made elsewhere.
 */
#include "UFQorda.h"
#include "URegistreFenetre.h"

#include "UDispositionOnglets.h"

#include "ui_UFQorda.h"

#include "EDatabaseError.h"
#include "UCVDialogs.h"
#include "UCVFormulaires.h"
#include "UCVLib.h"
#include "UCVLocale.h"
#include "UCVTexte.h"
#include "UChamps.h"
#include "UListeDenrees.h"
#include "UNavigationFeuilles.h"
#include "UOngletMenu.h"
#include "UOperationsFichiers.h"
#include "UPremiereExposition.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <utility>

namespace {

// Must equal the number of labels in creerArbre. Other methods reach the rows by fixed index: 0
// and 4 are headings whose text changes, and setFigure fills the rest.
constexpr int kLignesArbre = 10;
const QColor kJaunePale(255, 255, 128);

// Actions that stay usable without a file.
const char* const kToujours[] = {"Action_exit", "Action_calc", "Action_aide", "Action_apropos"};

// One row says on which tab an action works and what that tab must contain. Refresh applies it
// together with two more conditions: a connected file and an attached operation. An action name
// has to match a QAction of the form, since it is looked up with findChild and the result is used
// without a check.
struct Regle {
    const char* action;
    enum Onglet { Mouvements, Fournisseurs, Menu } onglet;
    enum Condition { Toujours, Article, MouvementsDuJour, Fournisseur, Factures } condition;
};

// The enabling rules of the actions tied to a tab.
const Regle kRegles[] = {
    {"Action_ajouter_article", Regle::Mouvements, Regle::Toujours},
    {"Action_modifier_article", Regle::Mouvements, Regle::Article},
    {"Action_supprimer_article", Regle::Mouvements, Regle::Article},
    {"Action_ajouter_mvt_entree", Regle::Mouvements, Regle::Article},
    {"Action_ajouter_mvt_sortie", Regle::Mouvements, Regle::Article},
    {"Action_modifier_mvt", Regle::Mouvements, Regle::MouvementsDuJour},
    {"Action_supprimer_mvt", Regle::Mouvements, Regle::MouvementsDuJour},
    {"Action_supprimertous_mvt", Regle::Mouvements, Regle::MouvementsDuJour},
    {"Action_ajouter_four", Regle::Fournisseurs, Regle::Toujours},
    {"Action_modifier_four", Regle::Fournisseurs, Regle::Fournisseur},
    {"Action_supprimer_four", Regle::Fournisseurs, Regle::Fournisseur},
    {"Action_ajouter_facture", Regle::Fournisseurs, Regle::Fournisseur},
    {"Action_charger_facture", Regle::Fournisseurs, Regle::Fournisseur},
    {"Action_modifier_facture", Regle::Fournisseurs, Regle::Factures},
    {"Action_supprimer_facture", Regle::Fournisseurs, Regle::Factures},
    {"Action_imprimer_facture", Regle::Fournisseurs, Regle::Factures},
    {"Action_ph_ajouter", Regle::Menu, Regle::Toujours},
    {"Action_ph_save_default", Regle::Menu, Regle::Toujours},
    {"Action_ph_load_default", Regle::Menu, Regle::Toujours},
    {"Action_ph_actualiser", Regle::Menu, Regle::Toujours},
    {"Action_ph_modifier", Regle::Menu, Regle::MouvementsDuJour},
    {"Action_ph_supprimer", Regle::Menu, Regle::MouvementsDuJour},
};

// Actions run by the file operations.
const struct {
    const char* action;
    IOperationsFichiers::Operation operation;
} kOperations[] = {
    {"Action_nouvelle_gestion", IOperationsFichiers::NouvelleGestion},
    {"Action_save_database", IOperationsFichiers::SauvegarderBase},
    {"Action_restore_database", IOperationsFichiers::RestaurerBase},
    {"Action_options", IOperationsFichiers::Options},
    {"Action_utilisateur", IOperationsFichiers::Utilisateurs},
    {"Action_pwd", IOperationsFichiers::MotDePasse},
};

// A closed table counts as empty, so the actions that need a record are disabled rather than
// raising an error.
int compter(TDataSet& ds) {
    return ds.Active() ? ds.RecordCount() : 0;
}

// A failed refresh is absorbed, and the callers go on to update the rest of the window.
void rafraichir(TDataSet& ds) {
    try {
        if (ds.Active()) {
            ds.Refresh();
        }
    } catch (const EDatabaseError&) {
    }
}

// The movement grid lists the current article's movements of the sheet's day only.
void filtrerMouvementsDuJour(const QDate& jour) {
    try {
        // The day goes into the filter as text, for instance date_op='05/03/2024' for 5 March
        // 2024. It is fixed at the time of the call, so it has to be set again whenever the
        // working date changes.
        fdb->db_STOCK.SetFilter(QStringLiteral("date_op='") +
                                jour.toString(QStringLiteral("dd/MM/yyyy")) + u'\'');
        fdb->db_STOCK.SetFiltered(true);
    } catch (const EDatabaseError&) {
        // A closed movement table shows nothing anyway; its filter applies when it opens.
    }
}

} // namespace

// The pictures live in the shell's static library: registered before the first window.
static void chargerRessources() {
    Q_INIT_RESOURCE(shell);
}

// Builds the window in dependency order: the form, then the date box, the tree, the actions and
// the buttons linked to them, and at the end the first Refresh. Without an operations object from
// the caller, TOperationsDirectes is used.
TFQorda::TFQorda(QWidget* parent, std::unique_ptr<IOperationsFichiers> operations)
    : QMainWindow(parent), ui(std::make_unique<Ui::FQorda>()),
      m_operations(operations ? std::move(operations) : std::make_unique<TOperationsDirectes>()) {
    chargerRessources();
    ui->setupUi(this);
    // The conventions are set again once the window exists (the keyboard follows the window).
    InitialiserLocale();
    // Indexed by Figure, so that setFigure can find the label of a figure directly. An entry is
    // needed for each figure below NombreFigures, because setFigure uses the pointer without
    // testing it.
    m_figures[MagasinVeilleQuantite] = ui->LMagasinVeilleQte;
    m_figures[MagasinVeilleEntreesQuantite] = ui->LMagasinVeilleEntreesQte;
    m_figures[RestesQuantite] = ui->LRestesQte;
    m_figures[ValeurMagasinVeille] = ui->LValeurVeille;
    m_figures[ValeurEntrees] = ui->LValeurEntrees;
    m_figures[Total] = ui->LTotal;
    m_figures[ValeurSorties] = ui->LValeurSorties;
    m_figures[ValeurMagasinCeJour] = ui->LValeurCeJour;
    ui->LOrganisme->hide();
    ui->PC0->hide();
    new TDispositionOnglets(ui->PC0);
    // On a screen smaller than the sheet (a small laptop at 150 %), scroll rather than cut.
    auto* defilement = new QScrollArea(this);
    defilement->setObjectName(QStringLiteral("SBFenetre"));
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setFocusPolicy(Qt::NoFocus); // a frame, not a stop of Tab
    defilement->setWidgetResizable(true);
    // takeCentralWidget releases the form's widget without deleting it, and the scroll area then
    // owns it. Calling setCentralWidget first would delete the old central widget with everything
    // in it.
    defilement->setWidget(takeCentralWidget());
    setCentralWidget(defilement);

    m_boiteDate = new QLineEdit(ui->ToolBar1);
    m_boiteDate->setObjectName(QStringLiteral("EDate"));
    m_boiteDate->setAccessibleName(QStringLiteral("Journée"));
    m_boiteDate->hide();
    connect(m_boiteDate, &QLineEdit::editingFinished, this, &TFQorda::validerBoiteDate);

    creerArbre();
    installerClavier();
    creerActions();
    m_registre = new TRegistreFenetre(*this);
    connect(m_registre, &TRegistreFenetre::FichierChange, this, &TFQorda::ActualiserJour);
    lierBoutons();
    construireOnglets();
    appliquerIcones();
    appliquerStyle();

    m_horloge = new QTimer(this);
    // The short interval keeps the displayed second close to the real one; tic does its work only
    // when the text of the time has changed, so most ticks cost little.
    m_horloge->setInterval(10);
    connect(m_horloge, &QTimer::timeout, this, &TFQorda::tic);
    m_horloge->start();
    tic();

    // Refresh uses the date box, the tree rows and m_menu without testing them, so it can run only
    // once they exist.
    Refresh();
    appliquerNomsAccessibles();
}

// fdb can outlive the window, so the pointers it and its foodstuff list hold to this window are
// cleared here. Otherwise a later call through them would reach a destroyed object.
TFQorda::~TFQorda() {
    if (fdb) {
        fdb->SetFiltres(nullptr);
        if (auto* liste = ListeDenrees()) {
            liste->SetFeuille(nullptr);
        }
    }
}

// Gives null both when fdb is absent and when its list is of another type, so one test by the
// caller covers the two cases.
TListeDenrees* TFQorda::ListeDenrees() const {
    return fdb ? dynamic_cast<TListeDenrees*>(fdb->ListeDenrees()) : nullptr;
}

// The count is kept in the "tag" property of the connect action, not in a member; it reads as 0
// until it has been set.
int TFQorda::NombreConnexions() const {
    return ui->Action_connect->property("tag").toInt();
}

void TFQorda::SetNombreConnexions(int n) {
    ui->Action_connect->setProperty("tag", n);
}

// Builds the ten fixed rows of the summary, with their amounts still empty. The order of the
// labels is a contract with kLigne in setFigure: moving one would send a figure to the wrong line.
void TFQorda::creerArbre() {
    QTreeWidget* arbre = ui->VST1;
    arbre->setColumnCount(2);
    arbre->setHeaderLabels({QString(), QStringLiteral("Montant")});
    arbre->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    arbre->setRootIsDecorated(false);
    arbre->setIndentation(0);
    arbre->setSelectionMode(QAbstractItemView::NoSelection);
    arbre->setFocusPolicy(Qt::NoFocus);
    arbre->header()->resizeSection(0, 377);
    arbre->header()->resizeSection(1, 152);
    arbre->header()->setStretchLastSection(true);
    const QStringList libelles = {
        QStringLiteral("Quantité en Stock "),
        QStringLiteral("  - Magasin de la veille Quantité"),
        QStringLiteral("  - Magasin de la veille + Entrées du jour Quantité"),
        QStringLiteral("  - Restes à la fin de la journée Quantité"),
        QStringLiteral("Magasin au "),
        QStringLiteral("  - Valeur du magasin de la veille"),
        QStringLiteral("  - Valeur des Entrées de la journée"),
        QStringLiteral("  - T o t a l"),
        QStringLiteral("  - Valeur des Sorties de la journée"),
        QStringLiteral("  - Valeur du magasin à ce jour")};
    QFont normal = arbre->font();
    normal.setBold(true);
    QFont titre = normal;
    titre.setPointSize(11);
    titre.setUnderline(true);
    for (int i = 0; i < kLignesArbre; ++i) {
        auto* item = new QTreeWidgetItem(arbre);
        const bool entete = i == 0 || i == 4;
        item->setText(0, libelles[i]);
        // The stored number starts at 1, whereas the row index starts at 0: the heading at index 4
        // carries 5.
        item->setData(0, Qt::UserRole, i + 1);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setFont(0, entete ? titre : normal);
        item->setFont(1, normal);
        item->setForeground(0, entete ? kJaunePale : QColor(Qt::white));
        QColor montant = Qt::white;
        if (entete) {
            montant = kJaunePale;
        } else if (i == 8) {
            montant = Qt::red;
        } else if (i == 9) {
            montant = Qt::yellow;
        }
        item->setForeground(1, montant);
    }
}

// Connects the actions to their handlers. Those listed in kOperations go to the file operations,
// those in kRegles to executer, which looks up the attached function by the action's name at the
// time of the click; an operation can therefore be attached after this has run.
void TFQorda::creerActions() {
    connect(ui->Action_connect, &QAction::triggered, this, &TFQorda::connecter);
    connect(ui->Action_disconnect, &QAction::triggered, this, &TFQorda::deconnecter);
    connect(ui->Action_exit, &QAction::triggered, this, &TFQorda::quitter);
    connect(ui->Action_calc, &QAction::triggered, this, &TFQorda::calculatrice);
    connect(ui->Action_aide, &QAction::triggered, this, &TFQorda::aide);
    ui->Action_prev_date->setProperty("tag", -1);
    ui->Action_next_date->setProperty("tag", 1);
    ui->Action_prev_fc->setProperty("tag", -1);
    ui->Action_next_fc->setProperty("tag", 1);
    connect(ui->Action_prev_date, &QAction::triggered, this, [this] { changerJourDe(-1); });
    connect(ui->Action_next_date, &QAction::triggered, this, [this] { changerJourDe(1); });
    connect(ui->Action_prev_fc, &QAction::triggered, this, [this] { changerFeuilleDe(-1); });
    connect(ui->Action_next_fc, &QAction::triggered, this, [this] { changerFeuilleDe(1); });
    connect(ui->Action_journee, &QAction::triggered, this, &TFQorda::ouvrirBoiteDate);
    for (const auto& o : kOperations) {
        QAction* a = findChild<QAction*>(QString::fromLatin1(o.action));
        const auto operation = o.operation;
        connect(a, &QAction::triggered, this, [this, operation] {
            // Availability is tested again when the action fires, and the window is refreshed only
            // if the operation reports success.
            if (m_operations->Disponible(operation) && m_operations->Executer(*this, operation)) {
                Refresh();
            }
        });
    }
    for (const Regle& r : kRegles) {
        const QString nom = QString::fromLatin1(r.action);
        connect(findChild<QAction*>(nom), &QAction::triggered, this,
                [this, nom] { executer(nom); });
    }
    for (const char* nom : {"Action_imprimer"}) {
        const QString n = QString::fromLatin1(nom);
        connect(findChild<QAction*>(n), &QAction::triggered, this, [this, n] { executer(n); });
    }
    // The same key on two actions reaches the one enabled on the visible tab.
    for (QAction* a : findChildren<QAction*>()) {
        a->setShortcutContext(Qt::WindowShortcut);
        if (!a->shortcut().isEmpty()) {
            a->setToolTip(a->toolTip() + QStringLiteral(" (") +
                          a->shortcut().toString(QKeySequence::NativeText) + u')');
        }
    }

    // One popup menu on the window, the toolbar, the page control and the movements' grids.
    auto* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("PopupMenu1"));
    QMenu* articles = popup->addMenu(QStringLiteral("&Articles"));
    articles->addActions(
        {ui->Action_ajouter_article, ui->Action_modifier_article, ui->Action_supprimer_article});
    QMenu* mouvements = popup->addMenu(QStringLiteral("&Mouvements"));
    mouvements->addActions({ui->Action_ajouter_mvt_entree, ui->Action_modifier_mvt,
                            ui->Action_supprimer_mvt, ui->Action_supprimertous_mvt});
    popup->addSeparator();
    QAction* calc = popup->addAction(QStringLiteral("&Calculatrice"));
    connect(calc, &QAction::triggered, ui->Action_calc, &QAction::trigger);
    // Each widget needs its own connection, because the requested position is in that widget's
    // coordinates and must be mapped to the screen from there.
    for (QWidget* w :
         std::initializer_list<QWidget*>{this, ui->ToolBar1, ui->PC0, ui->DBGrid1, ui->DBGrid2}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [w, popup](const QPoint& p) { popup->popup(w->mapToGlobal(p)); });
    }
}

// Makes each button a second way to trigger its action. The work stays in the action, so a rule
// applied to it holds for the menu, the shortcut and the button alike.
void TFQorda::lierBoutons() {
    const std::pair<QAbstractButton*, QAction*> liens[] = {
        {ui->BAjouterArticle, ui->Action_ajouter_article},
        {ui->BModifierArticle, ui->Action_modifier_article},
        {ui->BSupprimerArticle, ui->Action_supprimer_article},
        {ui->BEntree, ui->Action_ajouter_mvt_entree},
        {ui->BSortie, ui->Action_ajouter_mvt_sortie},
        {ui->BModifierMvt, ui->Action_modifier_mvt},
        {ui->BSupprimerMvt, ui->Action_supprimer_mvt},
        {ui->BSupprimerTous, ui->Action_supprimertous_mvt},
        {ui->BAjouterFour, ui->Action_ajouter_four},
        {ui->BModifierFour, ui->Action_modifier_four},
        {ui->BSupprimerFour, ui->Action_supprimer_four},
        {ui->BAjouterFacture, ui->Action_ajouter_facture},
        {ui->BModifierFacture, ui->Action_modifier_facture},
        {ui->BSupprimerFacture, ui->Action_supprimer_facture},
        {ui->BChargerFacture, ui->Action_charger_facture},
        {ui->BImprimerFacture, ui->Action_imprimer_facture},
        {ui->BPhAjouter, ui->Action_ph_ajouter},
        {ui->BPhModifier, ui->Action_ph_modifier},
        {ui->BPhSupprimer, ui->Action_ph_supprimer},
        {ui->BPhSauver, ui->Action_ph_save_default},
        {ui->BPhRestaurer, ui->Action_ph_load_default},
        {ui->BPhActualiser, ui->Action_ph_actualiser},
        {ui->BNouvelleGestion, ui->Action_nouvelle_gestion},
    };
    for (const auto& [bouton, action] : liens) {
        // The button keeps its own caption and follows its action's state.
        bouton->setEnabled(action->isEnabled());
        bouton->setToolTip(SansRaccourci(action->text()));
        connect(bouton, &QAbstractButton::clicked, action, &QAction::trigger);
        // The button is the context object of the connection, so Qt drops the link when the button
        // is destroyed. activer changes the action alone, and this signal carries the new state to
        // the button.
        connect(action, &QAction::changed, bouton,
                [bouton, action] { bouton->setEnabled(action->isEnabled()); });
    }
}

// Attaches the function behind an action. A second call with the same name replaces the first, and
// an empty function leaves the action disabled. Refresh follows because an action without an
// operation is kept disabled.
void TFQorda::Brancher(const QString& nomAction, std::function<bool()> operation) {
    m_branchements.insert(nomAction, std::move(operation));
    Refresh();
}

void TFQorda::BrancherEditeurEffectifs(std::function<bool()> operation) {
    m_menu->BrancherEditeurEffectifs(std::move(operation));
    Refresh();
}

void TFQorda::BrancherEditeurMenuRepas(std::function<bool(int)> operation) {
    m_menu->BrancherEditeurMenuRepas(std::move(operation));
}

void TFQorda::BrancherSuppressionMenu(std::function<bool()> operation) {
    m_menu->BrancherSuppression(std::move(operation));
    Refresh();
}

bool TFQorda::operationBranchee(const QAction* action) const {
    const auto it = m_branchements.constFind(action->objectName());
    return it != m_branchements.constEnd() && *it;
}

// Runs the operation attached to an action. A result of false means there is nothing to show
// again, so the refresh is skipped; after a success the menu is reloaded too when the action
// belongs to it, which its "Action_ph_" prefix tells.
void TFQorda::executer(const QString& nomAction) {
    const auto it = m_branchements.constFind(nomAction);
    if (it == m_branchements.constEnd() || !*it) {
        return;
    }
    // A copy: the operation may attach others while it runs.
    const std::function<bool()> operation = *it;
    if (!operation()) {
        return;
    }
    if (nomAction.startsWith(QStringLiteral("Action_ph_"))) {
        show_menu();
    }
    Refresh();
}

void TFQorda::activer(QAction* action, bool actif) {
    action->setEnabled(actif);
}

// Recomputes the state of the whole window from the data, without relying on what was shown
// before, so it can be called after any change. Disconnected, all counts stay at 0, the tabs are
// hidden and the connect action is the one offered in place of the disconnect and navigation
// actions.
void TFQorda::Refresh() {
    bool connecte = false;
    try {
        // A connection test that raises an error is treated as disconnected, so the window falls
        // back to its state without a file.
        connecte = fdb && fdb->Connecte();
    } catch (const EDatabaseError&) {
    }
    int articles = 0, mouvements = 0, fournisseurs = 0, factures = 0, personnel = 0;
    if (connecte) {
        articles = compter(fdb->db_ARTICLES);
        mouvements = compter(fdb->db_STOCK);
        fournisseurs = compter(fdb->db_fournisseur);
        factures = compter(fdb->db_FACTURES);
        personnel = compter(fdb->db_menu_liste);
    }

    m_boiteDate->hide();
    // Without fdb there is no working date, and the captions use today's date.
    const QDate jour = fdb ? fdb->DateTravail() : QDate::currentDate();
    const QString texteJour = DateCourte(jour);
    ui->Action_journee->setText(QStringLiteral("Journée du ") + texteJour);
    // Heard as shown.
    if (QWidget* bouton = ui->ToolBar1->widgetForAction(ui->Action_journee)) {
        bouton->setAccessibleName(ui->Action_journee->text());
    }
    ui->LDateMvt->setText(texteJour);
    ui->GBMagasin->setTitle(QStringLiteral("Magasin au ") + texteJour);
    ui->VST1->topLevelItem(4)->setText(0, QStringLiteral("Magasin au ") + texteJour);

    activer(ui->Action_connect, !connecte);
    for (QAction* a : {ui->Action_disconnect, ui->Action_prev_date, ui->Action_next_date,
                       ui->Action_prev_fc, ui->Action_next_fc, ui->Action_journee}) {
        activer(a, connecte);
    }
    m_boiteDate->setEnabled(connecte);
    activer(ui->Action_imprimer, connecte && operationBranchee(ui->Action_imprimer));
    for (const auto& o : kOperations) {
        activer(findChild<QAction*>(QString::fromLatin1(o.action)),
                connecte && m_operations->Disponible(o.operation));
    }

    QWidget* onglet = ui->PC0->currentWidget();
    for (const Regle& r : kRegles) {
        QAction* a = findChild<QAction*>(QString::fromLatin1(r.action));
        QWidget* ongletRegle = r.onglet == Regle::Mouvements     ? ui->TSMouvements
                               : r.onglet == Regle::Fournisseurs ? ui->TSFournisseurs
                                                                 : ui->TSMenu;
        // The three common conditions come first and the switch can only narrow them. With
        // suppliers present but the articles tab in front, a supplier action stays disabled, which
        // also leaves a shared shortcut to the visible tab's action.
        bool actif = connecte && onglet == ongletRegle && operationBranchee(a);
        switch (r.condition) {
        case Regle::Toujours:
            break;
        case Regle::Article:
            actif = actif && articles > 0;
            break;
        case Regle::MouvementsDuJour:
            // This condition covers two tables: on the menu tab it needs a row in db_menu_liste,
            // on the movements tab one in db_STOCK.
            actif = actif && (r.onglet == Regle::Menu ? personnel > 0 : mouvements > 0);
            break;
        case Regle::Fournisseur:
            actif = actif && fournisseurs > 0;
            break;
        case Regle::Factures:
            actif = actif && factures > 0;
            break;
        }
        activer(a, actif);
    }
    m_menu->Activer(connecte);
    ui->PC0->setVisible(connecte);
    montrerAucunFichier(!connecte);
    if (m_registre) {
        m_registre->Actualiser();
    }
}

// Shows a message in place of the tabs once a file has been closed. Before a first file has been
// closed m_dernierFichier is empty and nothing is shown. The label is created on first need, then
// found again by its object name.
void TFQorda::montrerAucunFichier(bool montrer) {
    auto* l = findChild<QLabel*>(QStringLiteral("LAucunFichier"));
    if (!montrer || m_dernierFichier.isEmpty()) {
        if (l) {
            l->hide();
        }
        return;
    }
    if (!l) {
        l = new QLabel(ui->PC0->parentWidget());
        l->setObjectName(QStringLiteral("LAucunFichier"));
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        l->setMargin(24);
        QFont f = l->font();
        f.setPointSize(f.pointSize() + 3);
        l->setFont(f);
        if (QLayout* disposition = ui->PC0->parentWidget()->layout()) {
            if (auto* boite = qobject_cast<QBoxLayout*>(disposition)) {
                // Placed just after the tabs: if they are at index 2, the label goes to index 3.
                // The stretch of 1 lets it take the space the hidden tabs leave.
                boite->insertWidget(boite->indexOf(ui->PC0) + 1, l, 1);
            } else {
                disposition->addWidget(l);
            }
        }
    }
    // After a disconnection the window says so, and how to come back.
    l->setText(QStringLiteral("Aucun fichier de gestion n'est ouvert.\n\nCtrl+C rouvre ") +
               QFileInfo(m_dernierFichier).fileName() +
               QStringLiteral(" (Bases de Données → Connect to Database)."));
    l->show();
}

// Opens the file through the connect action, so a start follows the same path as a click. The
// action is enabled again inside the callback, because a Refresh in between may have changed it
// and trigger() does nothing on a disabled action.
void TFQorda::DemarrerOuverture() {
    lierDonnees();
    activer(ui->Action_connect, true);
    // The file opens as soon as the window's first frame is on screen, not after a fixed delay.
    ApresPremiereExposition(this, [this] {
        activer(ui->Action_connect, true);
        ui->Action_connect->trigger();
    });
}

// Keeps the path for the next connecter. A file given this way must not replace the usual one, so
// m_garderDefaut asks connecter to restore the profile entry afterwards.
void TFQorda::SetFichierLigneCommande(const QString& chemin) {
    m_prochainFichier = chemin;
    m_garderDefaut = !chemin.isEmpty();
}

// Opens a file through m_operations. A path already waiting in m_prochainFichier has priority;
// failing that, the last closed file is taken if it still exists on disk.
void TFQorda::connecter() {
    lierDonnees();
    if (m_prochainFichier.isEmpty() && !m_dernierFichier.isEmpty() &&
        QFileInfo::exists(m_dernierFichier)) {
        m_prochainFichier = m_dernierFichier;
    }
    // Read and cleared in one step, so the request covers this opening and not the following ones.
    const bool garder = std::exchange(m_garderDefaut, false);
    // Read before Connecter, which may record the newly opened file under this key; the old value
    // is written back when the default has to be kept.
    const QString defaut = Profile().Lire(QStringLiteral("DATABASENAME"));
    m_operations->Connecter(*this);
    if (garder) {
        Profile().Ecrire(QStringLiteral("DATABASENAME"), defaut);
    }
    Refresh();
}

void TFQorda::deconnecter() {
    m_operations->Deconnecter(*this);
    Refresh();
}

// Brings the window to life on a newly opened file. The list receives its sheet before
// ShowSheetFigures, so the figures have somewhere to go, and the day's filter is set before the
// captions and counts are computed. The calls from AfficherOrganisme to PC0Change then fill the
// rest of the window.
void TFQorda::ApresOuverture() {
    lierDonnees();
    if (!fdb) {
        return;
    }
    fdb->AttacherDefilementArticles();
    fdb->SetActif(true);
    if (TListeDenrees* liste = ListeDenrees()) {
        liste->SetFeuille(this);
        filtrerMouvementsDuJour(liste->WorkingDate());
        liste->ShowSheetFigures();
    }
    AfficherOrganisme();
    elargirColonnes();
    articleCourantChange();
    fournisseurCourantChange();
    Refresh();
    show_menu();
    PC0Change();
    m_registre->VerifierOuverture();
    // The day's work starts on the foodstuffs: the first key goes there, not nowhere.
    QWidget* focus = focusWidget();
    // The focus is moved only if no widget has it, so a field already in use keeps it.
    if ((!focus || focus == this) && ui->PC0->currentWidget() == ui->TSMouvements) {
        ui->DBGrid1->setFocus(Qt::OtherFocusReason);
    }
}

void TFQorda::AfficherOrganisme() {
    if (!fdb || !fdb->Connecte()) {
        return;
    }
    ui->LOrganisme->setText(LigneEtablissement());
    ui->LOrganisme->show();
}

// Closes the file and returns the window to its empty state. A second call finds the file
// disconnected and returns at once, leaving m_dernierFichier as it was.
void TFQorda::Deconnexion() {
    if (!fdb || !fdb->Connecte()) {
        return;
    }
    // Ctrl+C reopens it: the file just closed, not a file dialog.
    m_dernierFichier = fdb->CheminBase;
    fdb->Deconnecter();
    ui->LOrganisme->hide();
    Refresh();
    setWindowTitle(QStringLiteral("FEUILLE DE CONSOMMATION JOURNALIERE - VERSION 2.00"));
}

// close() leads to closeEvent, which disconnects again only if the file is still connected.
void TFQorda::quitter() {
    deconnecter();
    close();
}

// Moves the sheet to another day. The date is given to the list first and then read back from it,
// so the movement filter uses the date the list really holds. The menu and the window's state are
// refreshed last, once the tables show the new day.
void TFQorda::ChangerJour(const QDate& jour) {
    TListeDenrees* liste = ListeDenrees();
    if (!liste || !fdb->Connecte()) {
        return;
    }
    liste->SetWorkingDate(jour);
    filtrerMouvementsDuJour(liste->WorkingDate());
    // Unfiltered, the articles listed are the same every day: only their balance columns
    // change, and the grid repaints them. Filtered, the day decides which are listed.
    if (fdb->db_ARTICLES.Filtered()) {
        rafraichir(fdb->db_ARTICLES);
    }
    show_menu();
    Refresh();
}

// Reloads the articles and figures without changing the day. It is also the slot called when
// m_registre signals a change of the file.
void TFQorda::ActualiserJour() {
    if (!fdb || !fdb->Connecte()) {
        return;
    }
    rafraichir(fdb->db_ARTICLES);
    if (TListeDenrees* liste = ListeDenrees()) {
        liste->ShowSheetFigures();
    }
    Refresh();
}

// Moves by calendar days, whether or not the day reached has movements; changerFeuilleDe is the
// one that goes from sheet to sheet.
void TFQorda::changerJourDe(int pas) {
    if (!fdb || !fdb->Connecte()) {
        return;
    }
    ChangerJour(fdb->DateTravail().addDays(pas));
}

// Goes to the previous sheet for -1 and to the next for 1. The days that have movements come from
// the stock table, and ListeFeuilles and FeuilleVoisine pick the neighbour. When there is none,
// the file of the year beside it is offered, provided it exists on disk.
void TFQorda::changerFeuilleDe(int pas) {
    TListeDenrees* liste = ListeDenrees();
    if (!liste || !fdb->Connecte()) {
        return;
    }
    QList<QDate> jours;
    if (TQuery* q = fdb->GetQuery(QStringLiteral("select date_op from stock group by date_op"))) {
        for (q->First(); !q->Eof(); q->Next()) {
            QDate d;
            // A row whose date cannot be read is left out of the list, and the loop goes on.
            if (LireDate(*q, QStringLiteral("date_op"), d)) {
                jours << d;
            }
        }
        fdb->FreeQuery(q);
    }
    const QDate jour = liste->WorkingDate();
    const QStringList feuilles = ListeFeuilles(jours, fdb->Aujourdhui(), fdb->gestion, jour);
    if (const auto voisine = FeuilleVoisine(feuilles, jour, pas)) {
        ChangerJour(*voisine);
        return;
    }
    // No sheet beyond: offer the neighbouring year's file when there is one.
    const QString autre = FichierAnneeVoisine(fdb->CheminBase, fdb->gestion, pas);
    if (autre.isEmpty() || !QFileInfo::exists(autre)) {
        return;
    }
    const MessageRequest question{QMessageBox::Warning, QStringLiteral("Confirmation"),
                                  QStringLiteral(" Voulez vous charger la gestion ") +
                                      QString::number(fdb->gestion + pas) + QStringLiteral(" ? "),
                                  QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel};
    if (Dialogs().message(this, question) != QMessageBox::Ok) {
        return;
    }
    // Set before disconnecting: connecter falls back on the file just closed only when this path
    // is empty, so the neighbouring year wins.
    m_prochainFichier = autre;
    deconnecter();
    connecter();
}

// Lays the date box exactly over the toolbar button that shows the day, with the current date
// selected so that typing replaces it.
void TFQorda::ouvrirBoiteDate() {
    if (!fdb || !fdb->Connecte()) {
        return;
    }
    if (QWidget* bouton = ui->ToolBar1->widgetForAction(ui->Action_journee)) {
        m_boiteDate->setGeometry(bouton->geometry());
    }
    m_boiteDate->setText(DateCourte(fdb->DateTravail()));
    m_boiteDate->show();
    m_boiteDate->raise();
    m_boiteDate->setFocus();
    m_boiteDate->selectAll();
}

void TFQorda::validerBoiteDate() {
    // editingFinished can arrive more than once for one entry, by Enter and again by the loss of
    // focus. A hidden box means the entry has already been handled.
    if (m_boiteDate->isHidden()) {
        return;
    }
    const QDate jour = TexteEnDate(m_boiteDate->text());
    if (!jour.isValid()) {
        // Refused where it is typed: the box stays for a correction while it has the focus.
        statusBar()->showMessage(QStringLiteral("Journée \"") + m_boiteDate->text().trimmed() +
                                     QStringLiteral("\" : date invalide (jj/mm/aaaa)."),
                                 10000);
        // When the focus has already gone elsewhere, an invalid entry is dropped: the box is
        // hidden below and the day does not change.
        if (m_boiteDate->hasFocus()) {
            m_boiteDate->selectAll();
            return;
        }
    }
    // Hidden first: losing the focus while hiding ends the editing a second time.
    m_boiteDate->hide();
    if (jour.isValid() && fdb && jour != fdb->DateTravail()) {
        ChangerJour(jour);
    }
}

// Applies the filter boxes to the article table. The expression is fixed and is switched on when a
// text is typed or the day box is ticked; the criteria themselves are exposed by FiltreArticles
// and EntreesSortiesJournee. Refresh comes after the table, since the enabling rules depend on the
// number of records left.
void TFQorda::filtrerArticles() {
    // isHidden looks at the tabs' own flag, which Refresh sets when no file is connected, so the
    // boxes can change then without touching the tables.
    if (ui->PC0->isHidden() || !fdb) {
        return;
    }
    try {
        fdb->db_ARTICLES.SetFilter(QStringLiteral("code_art>0"));
        fdb->db_ARTICLES.SetFiltered(!ui->EFiltreArticles->text().isEmpty() ||
                                     ui->CBJournee->isChecked());
    } catch (const EDatabaseError&) {
    }
    rafraichir(fdb->db_ARTICLES);
    Refresh();
}

// Same mechanism as filtrerArticles, with the typed text as the sole condition.
void TFQorda::filtrerFournisseurs() {
    if (ui->PC0->isHidden() || !fdb) {
        return;
    }
    try {
        fdb->db_fournisseur.SetFilter(QStringLiteral("code_four>0"));
        fdb->db_fournisseur.SetFiltered(!ui->EFiltreFournisseurs->text().isEmpty());
    } catch (const EDatabaseError&) {
    }
    rafraichir(fdb->db_fournisseur);
    Refresh();
}

QString TFQorda::FiltreArticles() const {
    return ui->EFiltreArticles->text();
}

bool TFQorda::EntreesSortiesJournee() const {
    return ui->CBJournee->isChecked();
}

QString TFQorda::FiltreFournisseurs() const {
    return ui->EFiltreFournisseurs->text();
}

// Writes one figure in both places that show it, its label and its row of the summary tree. An
// index outside the range is ignored, and an unchanged text is not written again, which avoids
// needless repaints.
void TFQorda::setFigure(Figure figure, const QString& texte) {
    if (figure < 0 || figure >= NombreFigures) {
        return;
    }
    if (m_figures[figure]->text() != texte) {
        m_figures[figure]->setText(texte);
    }
    // Rows of the summary tree that repeat each figure.
    static constexpr int kLigne[NombreFigures] = {1, 2, 3, 5, 6, 7, 8, 9};
    QTreeWidgetItem* item = ui->VST1->topLevelItem(kLigne[figure]);
    if (item->text(1) != texte) {
        item->setText(1, texte);
    }
}

// Called once a set of figures has been written: the tree is repainted and ApresFiguresJour, if
// one is set, is told.
void TFQorda::figuresWritten() {
    ui->VST1->viewport()->update();
    if (ApresFiguresJour) {
        ApresFiguresJour();
    }
}

void TFQorda::articlesChanged() {
    ui->DBGrid1->viewport()->update();
}

// Updates the article's name in the label and in the first heading of the tree. With a closed or
// empty table the label is cleared and the heading returns to its plain form.
void TFQorda::articleCourantChange() {
    QString designation;
    QString libelle;
    bool lu = false;
    if (fdb && fdb->db_ARTICLES.Active() && !fdb->db_ARTICLES.IsEmpty()) {
        lu = LireTexte(fdb->db_ARTICLES, QStringLiteral("DESIGNATION"), designation);
        LireTexte(fdb->db_ARTICLES, QStringLiteral("ART_LIB"), libelle);
    }
    ui->LArticle->setText(libelle);
    ui->VST1->topLevelItem(0)->setText(0, lu ? QStringLiteral("Quantité en Stock (") + designation +
                                                   u')'
                                             : QStringLiteral("Quantité en Stock "));
    // While the tabs are hidden, during an opening for instance, the refresh is left to the
    // caller, which does it once at the end.
    if (!ui->PC0->isHidden()) {
        Refresh();
    }
}

void TFQorda::tic() {
    // Eight characters hold a time such as 14:05:09, so the text changes once a second although
    // the timer fires far more often.
    const QString heure = HeureLongue(QTime::currentTime()).left(8);
    // Repainted only when the text changes, not at every tick.
    if (heure != m_heure) {
        m_heure = heure;
        ui->CVDIGIT1->setText(heure);
        // Once a second: figures another program wrote meanwhile are shown (not under an
        // editor, which reads them again when it starts).
        if (fdb && fdb->Actif() && !QApplication::activeModalWidget() && fdb->Actualiser()) {
            Refresh();
        }
    }
}

// Covers every way of closing the window, including the title bar button. The file is disconnected
// first, then the library's settings are saved if its instance still exists, and the base class
// handles the event last.
void TFQorda::closeEvent(QCloseEvent* event) {
    if (fdb && fdb->Connecte()) {
        m_operations->Deconnecter(*this);
    }
    if (TCVLib* lib = TCVLib::Instance()) {
        lib->Enregistrer();
    }
    QMainWindow::closeEvent(event);
}

#include "moc_UFQorda.cpp"
