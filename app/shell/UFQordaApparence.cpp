// The look of the main window: icons, colours, accessible names; help and the calculator.

#include "UFQorda.h"

#include "UCVAide.h"
#include "UCVDIGIT.h"

#include "ui_UFQorda.h"

#include "UCVFichiers.h"
#include "UCVFormulaires.h"
#include "UCVPreparation.h"
#include "UCVTexte.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QProcess>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

void TFQorda::appliquerIcones() {
    // The desktop theme's icon by its standard name, else our own.
    const std::pair<QAction*, const char*> icones[] = {
        {ui->Action_connect, "network-connect"},
        {ui->Action_disconnect, "network-disconnect"},
        {ui->Action_save_database, "document-save"},
        {ui->Action_restore_database, "document-revert"},
        {ui->Action_ajouter_article, "list-add"},
        {ui->Action_modifier_article, "document-edit"},
        {ui->Action_supprimer_article, "list-remove"},
        {ui->Action_imprimer, "document-print"},
        {ui->Action_calc, "accessories-calculator"},
        {ui->Action_options, "preferences-system"},
        {ui->Action_pwd, "dialog-password"},
        {ui->Action_utilisateur, "system-users"},
        {ui->Action_prev_fc, "go-first"},
        {ui->Action_prev_date, "go-previous"},
        {ui->Action_journee, "x-office-calendar"},
        {ui->Action_next_date, "go-next"},
        {ui->Action_next_fc, "go-last"},
        {ui->Action_aide, "help-contents"},
        {ui->Action_exit, "application-exit"},
        {ui->Action_nouvelle_gestion, "document-new"},
        {ui->Action_ajouter_mvt_entree, "go-down"},
        {ui->Action_ajouter_mvt_sortie, "go-up"},
        {ui->Action_modifier_mvt, "document-edit"},
        {ui->Action_supprimer_mvt, "edit-delete"},
        {ui->Action_supprimertous_mvt, "edit-clear"},
        {ui->Action_ajouter_four, "contact-new"},
        {ui->Action_modifier_four, "document-edit"},
        {ui->Action_supprimer_four, "edit-delete"},
    };
    for (const auto& [action, nom] : icones) {
        const QString n = QString::fromLatin1(nom);
        action->setIcon(
            QIcon::fromTheme(n, QIcon(QStringLiteral(":/icones/") + n + QStringLiteral(".svg"))));
    }
    // Icons alone, with their caption as a tooltip, but the day's navigation, used all day long,
    // keeps its captions.
    ui->ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ui->ToolBar1->setIconSize(QSize(24, 24));
    for (QAction* a :
         {ui->Action_prev_fc, ui->Action_prev_date, ui->Action_journee, ui->Action_next_date,
          ui->Action_next_fc, ui->Action_connect, ui->Action_exit}) {
        if (auto* b = qobject_cast<QToolButton*>(ui->ToolBar1->widgetForAction(a))) {
            b->setToolButtonStyle(a == ui->Action_journee ? Qt::ToolButtonTextBesideIcon
                                                          : Qt::ToolButtonTextUnderIcon);
        }
    }
    // Short captions under the toolbar's icons; the menus keep the full ones.
    const std::pair<QAction*, const char*> courts[] = {
        {ui->Action_connect, "Connexion"},
        {ui->Action_disconnect, "Déconnexion"},
        {ui->Action_save_database, "Sauvegarder"},
        {ui->Action_restore_database, "Restaurer"},
        {ui->Action_ajouter_article, "Ajouter"},
        {ui->Action_modifier_article, "Modifier"},
        {ui->Action_supprimer_article, "Supprimer"},
        {ui->Action_calc, "Calculatrice"},
        {ui->Action_pwd, "Mot de passe"},
        {ui->Action_prev_fc, "Feuille préc."},
        {ui->Action_prev_date, "Jour préc."},
        {ui->Action_next_date, "Jour suiv."},
        {ui->Action_next_fc, "Feuille suiv."},
        {ui->Action_exit, "Quitter"},
    };
    for (const auto& [action, court] : courts) {
        action->setIconText(QString::fromUtf8(court));
    }
}

void TFQorda::appliquerStyle() {
    QFont produit = ui->LProduit->font();
    produit.setPointSize(produit.pointSize() + 10);
    produit.setBold(true);
    ui->LProduit->setFont(produit);
    QFont titre = ui->LTitre->font();
    titre.setPointSize(titre.pointSize() + 3);
    titre.setBold(true);
    ui->LTitre->setFont(titre);
    // The clock draws its own glyphs, sized to the header's text.
    ui->CVDIGIT1->setImageList(TCVDIGIT::GlyphesParDefaut(QFontMetrics(font()).height() + 6));
    ui->PEntete->setObjectName(QStringLiteral("PEntete"));
    ui->PEntete->setStyleSheet(QStringLiteral(
        "#PEntete { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1d3b5a,"
        " stop:1 #2f6690); border-radius: 4px; }"
        "#PEntete QLabel { color: white; }"
        "#IEntete { border-image: url(:/images/entete.svg) 0 0 0 0 stretch stretch; }"
        "#LOrganisme { font-weight: bold; }"));
    ui->IEntete->setMinimumHeight(44);
    // The ten rows show whole whenever the screen leaves room for them.
    ui->VST1->setMinimumHeight(ui->VST1->header()->sizeHint().height() +
                               10 * (ui->VST1->fontMetrics().height() + 3) + 6);
    // Compact figures, so the sheet fits a 720-line screen at 150 %.
    for (QGridLayout* g : {ui->GLQuantites, ui->GLMagasin}) {
        g->setVerticalSpacing(1);
        g->setContentsMargins(8, 4, 8, 4);
    }
    ui->VST1->setStyleSheet(QStringLiteral(
        "QTreeWidget { background-color: black; background-image: url(:/images/arbre.svg);"
        " background-position: bottom right; background-repeat: no-repeat; }"
        "QHeaderView::section { background: #202020; color: white; font-weight: bold; }"));
    for (QLabel* l : m_figures) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    adapterPetitEcran();
}

void TFQorda::adapterPetitEcran() {
    // On a 1024-pixel screen every figure must show without scrolling: the two groups of
    // figures stand one above the other (resizeEvent), the summary's captions give way to its
    // amounts, the article grid keeps its columns.
    const QString montant = QStringLiteral("999 999 999.99");
    QHeaderView* entete = ui->VST1->header();
    entete->setStretchLastSection(false);
    entete->setSectionResizeMode(0, QHeaderView::Stretch);
    entete->setSectionResizeMode(1, QHeaderView::Fixed);
    QFont gras = ui->VST1->font();
    gras.setBold(true);
    entete->resizeSection(1, std::max(152, QFontMetrics(gras).horizontalAdvance(montant) + 16));
    // The article grid: code, designation and the four balances in view.
    const int colonnes = 35 + 100 + 4 * 70 + 7;
    ui->DBGrid1->setMinimumWidth(colonnes + style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                                 2 * ui->DBGrid1->frameWidth() + 2);
    ui->EFiltreArticles->setMinimumWidth(120);
    ui->LOrganisme->setMinimumWidth(ui->LOrganisme->sizeHint().width());
    // The menu tab's four figures stay together at the top of their group when it grows
    // beside the staff list.
    ui->GLFiguresMenu->setRowStretch(ui->GLFiguresMenu->rowCount(), 1);
}

namespace {
// Below this window height the figure groups, repeated by the summary, are left out.
constexpr int kHauteurFiguresDoublees = 860;
} // namespace

void TFQorda::resizeEvent(QResizeEvent* evenement) {
    QMainWindow::resizeEvent(evenement);
    // Below 1280 pixels the toolbar keeps icons only (captions as tooltips), the day's button
    // its date: every button stays on the bar; the sheet's figures stack.
    const bool etroit = width() < 1280;
    // On a short window (768 lines, less the title bar and the panel) the summary below
    // repeats every figure of the two groups: they give their room to the day's movements,
    // which then show six rows and more.
    const bool court = height() < kHauteurFiguresDoublees;
    for (QWidget* g :
         {static_cast<QWidget*>(ui->GBQuantites), static_cast<QWidget*>(ui->GBMagasin)}) {
        if (g->isHidden() != court) {
            g->setVisible(!court);
        }
    }
    // The menu tab's figures stand beside the staff list when there is room; on a short and
    // narrow screen they stand above it, two by two, or the tab would scroll.
    const bool deuxColonnes = etroit && court;
    const std::pair<QLabel*, QLabel*> figuresMenu[] = {
        {ui->LTPersonnes, ui->LPersonnes},
        {ui->LTSortiesJour, ui->LSortiesJour},
        {ui->LTDepensePersonne, ui->LDepensePersonne},
        {ui->LTMagasinCeJour, ui->LMagasinCeJour}};
    QGridLayout* grille = ui->GLFiguresMenu;
    for (int i = 0; i < 4; ++i) {
        const int ligne = deuxColonnes ? i % 2 : i;
        const int colonne = deuxColonnes ? (i / 2) * 3 : 0;
        int r = 0, c = 0, rs = 0, cs = 0;
        grille->getItemPosition(grille->indexOf(figuresMenu[i].first), &r, &c, &rs, &cs);
        if (r != ligne || c != colonne) {
            grille->removeWidget(figuresMenu[i].first);
            grille->removeWidget(figuresMenu[i].second);
            grille->addWidget(figuresMenu[i].first, ligne, colonne);
            grille->addWidget(figuresMenu[i].second, ligne, colonne + 1);
        }
    }
    // A gap between the two pairs of columns.
    grille->setColumnMinimumWidth(2, deuxColonnes ? 24 : 0);
    const std::pair<QBoxLayout*, bool> dispositions[] = {{ui->HLFigures, etroit},
                                                         {ui->BLBasMenu, etroit}};
    for (const auto& [l, empile] : dispositions) {
        const auto sens = empile ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
        if (l->direction() != sens) {
            l->setDirection(sens);
            // The enclosing layouts keep their sizes until told: a hidden tab would keep the
            // width of the other direction and widen the whole window.
            for (QObject* o = l; auto* englobant = qobject_cast<QLayout*>(o); o = o->parent()) {
                englobant->invalidate();
            }
        }
    }
    for (QAction* a : {ui->Action_prev_fc, ui->Action_prev_date, ui->Action_next_date,
                       ui->Action_next_fc, ui->Action_connect, ui->Action_exit}) {
        if (auto* b = qobject_cast<QToolButton*>(ui->ToolBar1->widgetForAction(a))) {
            b->setToolButtonStyle(etroit ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
        }
    }
}

void TFQorda::appliquerNomsAccessibles() {
    // A label named "LT<x>", "LF_<x>" or "L<x>" captions the control named "<x>", "DBF_<x>".
    for (QLabel* l : findChildren<QLabel*>()) {
        const QString texte = SansRaccourci(l->text()).trimmed();
        QWidget* buddy = l->buddy();
        if (!buddy) {
            const QString n = l->objectName();
            if (n.startsWith(QStringLiteral("LF_"))) {
                buddy = findChild<QWidget*>(QStringLiteral("DBF_") + n.mid(3));
            } else if (n.startsWith(QStringLiteral("LT"))) {
                buddy = findChild<QWidget*>(u'L' + n.mid(2));
            }
        }
        if (buddy && buddy->accessibleName().isEmpty()) {
            buddy->setAccessibleName(texte);
        }
        if (l->accessibleName().isEmpty() && !texte.isEmpty()) {
            l->setAccessibleName(texte);
        }
    }
    const std::pair<QWidget*, const char*> noms[] = {
        {ui->EFiltreArticles, "Filtre des articles par désignation"},
        {ui->EFiltreFournisseurs, "Filtre des fournisseurs par nom"},
        {ui->DBGrid1, "Articles"},
        {ui->DBGrid2, "Détail des entrées / Sorties de la Journée"},
        {ui->DBGrid3, "Liste des Fournisseurs"},
        {ui->DBGrid4, "Factures du Fournisseur"},
        {ui->DBGrid5, "Personnel hospitalisé à la table commune"},
        {ui->VST1, "Récapitulation de la feuille"},
        {ui->SGEffectifs, "Effectifs de la Journée"},
        {ui->SGRecap, "Récapitulation"},
        {ui->LVHistorique, "Historique du Magasin"},
        {ui->LBArchive, "Archive des bases de données"},
        {ui->EDefaut, "Base de données par défaut"},
        {ui->CVDIGIT1, "Heure"},
        {ui->PC0, "Onglets"},
        {ui->ToolBar1, "Barre d'outils"},
        {ui->LArticle, "Article"},
    };
    for (const auto& [w, nom] : noms) {
        w->setAccessibleName(QString::fromUtf8(nom));
    }
    for (int i = 1; i <= 4; ++i) {
        auto* memo = findChild<QWidget*>(QStringLiteral("DBMemo%1").arg(i));
        auto* titre = findChild<QLabel*>(QStringLiteral("LMenu%1").arg(i));
        memo->setAccessibleName(titre->text());
    }
    // Toolbar buttons say in French what they do; the day's button says the day (Refresh).
    const std::pair<QAction*, const char*> boutons[] = {
        {ui->Action_connect, "Connexion à la base de données"},
        {ui->Action_disconnect, "Déconnexion de la base de données"},
        {ui->Action_save_database, "Sauvegarder la base de données"},
        {ui->Action_restore_database, "Restaurer la base de données"},
        {ui->Action_ajouter_article, "Ajouter un article"},
        {ui->Action_modifier_article, "Modifier l'article"},
        {ui->Action_supprimer_article, "Supprimer l'article"},
        {ui->Action_imprimer, "Imprimer"},
        {ui->Action_calc, "Calculatrice"},
        {ui->Action_options, "Options"},
        {ui->Action_pwd, "Mot de passe"},
        {ui->Action_utilisateur, "Utilisateurs"},
        {ui->Action_prev_fc, "Feuille de consommation précédente"},
        {ui->Action_prev_date, "Jour précédent"},
        {ui->Action_next_date, "Jour suivant"},
        {ui->Action_next_fc, "Feuille de consommation suivante"},
        {ui->Action_aide, "Aide"},
        {ui->Action_exit, "Quitter"},
    };
    for (const auto& [action, nom] : boutons) {
        if (QWidget* w = ui->ToolBar1->widgetForAction(action)) {
            w->setAccessibleName(QString::fromUtf8(nom));
        }
    }
    // The toolbar's overflow button.
    for (QToolButton* b : ui->ToolBar1->findChildren<QToolButton*>()) {
        if (b->accessibleName().isEmpty() &&
            ui->ToolBar1->actions().indexOf(b->defaultAction()) < 0) {
            b->setAccessibleName(QStringLiteral("Autres boutons"));
        }
    }
    NommerControles(this);
}

void TFQorda::aide() {
    AfficherAide(this);
}

void TFQorda::calculatrice() {
    // One calculator: when ours still runs, bring it to the front instead of a second one.
    if (m_calculatrice && m_calculatrice->state() != QProcess::NotRunning) {
        const QString wmctrl = QStandardPaths::findExecutable(QStringLiteral("wmctrl"));
        if (!wmctrl.isEmpty()) {
            QProcess::startDetached(wmctrl, {QStringLiteral("-x"), QStringLiteral("-a"),
                                             QFileInfo(m_calculatrice->program()).fileName()});
        }
        return;
    }
    for (const QString& nom : CalculatricesConnues()) {
        const QString chemin = QStandardPaths::findExecutable(nom);
        if (!chemin.isEmpty()) {
            if (!m_calculatrice) {
                m_calculatrice = new QProcess(this);
            }
            m_calculatrice->start(chemin, {});
            return;
        }
    }
}
