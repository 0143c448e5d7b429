// The tabs of the main window: the grids' bindings, the menu tab, the history, the suppliers
// and the archive, and the change of tab.

#include "UFQorda.h"

#include "ui_UFQorda.h"

#include "EDatabaseError.h"
#include "UCVDialogs.h"
#include "UCVFichiers.h"
#include "UCVFormulaires.h"
#include "UCVLib.h"
#include "UCVLocale.h"
#include "UCVMontant.h"
#include "UChamps.h"
#include "UDBControles.h"
#include "UHistorique.h"
#include "UIdentiteOrganisme.h"
#include "UListeDenrees.h"
#include "UMenuJour.h"
#include "UOperationsFichiers.h"

#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace {

constexpr Qt::Alignment kDroite = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;

void preparerListe(QTableWidget* t, const QStringList& titres, const QList<int>& largeurs) {
    t->setColumnCount(int(titres.size()));
    t->setHorizontalHeaderLabels(titres);
    for (int i = 0; i < largeurs.size(); ++i) {
        t->setColumnWidth(i, largeurs[i]);
    }
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->horizontalHeader()->setStretchLastSection(true);
}

void cellule(QTableWidget* t, int ligne, int colonne, const QString& texte,
             Qt::Alignment alignement) {
    QTableWidgetItem* item = t->item(ligne, colonne);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(alignement);
        t->setItem(ligne, colonne, item);
    }
    if (item->text() != texte) {
        item->setText(texte);
    }
}

QString dossierArchive() {
    return QDir(DossierDonnees()).filePath(QStringLiteral("databases"));
}

} // namespace

void TFQorda::construireOnglets() {
    preparerListe(ui->SGEffectifs,
                  {QStringLiteral("Catégories"), QStringLiteral("Pet.Déjeuner"),
                   QStringLiteral("Déjeuner"), QStringLiteral("Gouter"), QStringLiteral("Diner")},
                  {180, 110, 110, 110, 110});
    preparerListe(ui->SGRecap,
                  {QStringLiteral("Récapitulation"), QStringLiteral("Pet.Déjeuner"),
                   QStringLiteral("Déjeuner"), QStringLiteral("Gouter"), QStringLiteral("Diner")},
                  {180, 110, 110, 110, 110});
    ui->LRecap->hide();
    // The first column takes what is left: category names are the longest texts.
    for (QTableWidget* t : {ui->SGEffectifs, ui->SGRecap}) {
        t->horizontalHeader()->setStretchLastSection(false);
        t->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    ui->SGRecap->setRowCount(3);
    const QStringList recap = {QStringLiteral("Moyenne des personnes"),
                               QStringLiteral("Valeur des sorties"),
                               QStringLiteral("Dépense par personne")};
    for (int i = 0; i < 3; ++i) {
        cellule(ui->SGRecap, i, 0, recap[i], Qt::AlignLeft | Qt::AlignVCenter);
    }
    const int hauteurRecap = ui->SGRecap->horizontalHeader()->sizeHint().height() +
                             3 * ui->SGRecap->verticalHeader()->defaultSectionSize() + 4;
    ui->SGRecap->setFixedHeight(hauteurRecap);
    for (int i = 1; i <= 4; ++i) {
        auto* memo = findChild<QPlainTextEdit*>(QStringLiteral("DBMemo%1").arg(i));
        memo->setProperty("tag", i);
        memo->setReadOnly(true);
        memo->installEventFilter(this);
    }

    QTreeWidget* h = ui->LVHistorique;
    h->setColumnCount(7);
    // Headings on two lines: on one line they alone are wider than a 1024-pixel screen.
    h->setHeaderLabels({QStringLiteral("Date"), QStringLiteral("Valeur Mag.\nVeille"),
                        QStringLiteral("Valeur entrées\ndu jour"),
                        QStringLiteral("Valeur sorties\ndu jour"),
                        QStringLiteral("Valeur fin\nde journée"),
                        QStringLiteral("Moyenne des\npersonnes nourries"),
                        QStringLiteral("Dépense par\npersonne nourrie")});
    const QFontMetrics mesure = h->header()->fontMetrics();
    const int montant = mesure.horizontalAdvance(QStringLiteral("999 999 999.99"));
    for (int i = 0; i < 7; ++i) {
        // As wide as the widest line of the title or an amount of a large store.
        int titre = i == 0 ? mesure.horizontalAdvance(QStringLiteral("00/00/0000")) : montant;
        for (const QString& ligne : h->headerItem()->text(i).split(u'\n')) {
            titre = std::max(titre, mesure.horizontalAdvance(ligne));
        }
        h->setColumnWidth(i, titre + 24);
        if (i > 0) {
            h->headerItem()->setTextAlignment(i, kDroite);
        }
    }
    h->setRootIsDecorated(false);
    h->setAlternatingRowColors(true);
    // Grid lines: the figures of a day read across one row.
    h->setStyleSheet(QStringLiteral("QTreeView::item { border-right: 1px solid #b8b8b8;"
                                    " border-bottom: 1px solid #b8b8b8; }"));
    h->setUniformRowHeights(true);
    connect(h, &QTreeWidget::itemDoubleClicked, this, &TFQorda::historiqueDoubleClic);

    connect(ui->PC0, &QTabWidget::currentChanged, this, [this] { PC0Change(); });
    connect(ui->EFiltreArticles, &QLineEdit::textChanged, this, [this] { filtrerArticles(); });
    connect(ui->CBJournee, &QCheckBox::clicked, this, [this] { filtrerArticles(); });
    connect(ui->EFiltreFournisseurs, &QLineEdit::textChanged, this,
            [this] { filtrerFournisseurs(); });
    // Data-entry boxes force upper case.
    for (QLineEdit* e : {ui->EFiltreArticles, ui->EFiltreFournisseurs}) {
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            if (t != t.toUpper()) {
                const int p = e->cursorPosition();
                e->setText(t.toUpper());
                e->setCursorPosition(p);
            }
        });
    }
    connect(ui->EDefaut, &QLineEdit::textChanged, this,
            [](const QString& t) { Profile().Ecrire(QStringLiteral("DATABASENAME"), t); });
    for (QPushButton* b : ui->GBArchive->findChildren<QPushButton*>()) {
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 32);
    }
    connect(ui->BBrowse, &QPushButton::clicked, this, &TFQorda::parcourirDefaut);
    connect(ui->BOuvrir, &QPushButton::clicked, this, &TFQorda::ouvrirArchive);
    connect(ui->LBArchive, &QListWidget::itemDoubleClicked, this, &TFQorda::ouvrirArchive);
    connect(ui->BSupprimer, &QPushButton::clicked, this, &TFQorda::supprimerArchive);
    connect(ui->BEditerMenu, &QPushButton::clicked, this, &TFQorda::editerEffectifs);
    connect(ui->BSupprimerMenu, &QPushButton::clicked, this, &TFQorda::supprimerMenu);
    connect(ui->SGEffectifs, &QTableWidget::cellDoubleClicked, this, &TFQorda::editerEffectifs);
    connect(ui->SGRecap, &QTableWidget::cellDoubleClicked, this, &TFQorda::editerEffectifs);

    // Double click (and Enter) on a grid: modify the row, or add one to an empty grid.
    const std::pair<TDBGrid*, std::pair<QAction*, QAction*>> grilles[] = {
        {ui->DBGrid1, {ui->Action_modifier_article, ui->Action_ajouter_article}},
        {ui->DBGrid2, {ui->Action_modifier_mvt, ui->Action_ajouter_mvt_entree}},
        {ui->DBGrid3, {ui->Action_modifier_four, ui->Action_ajouter_four}},
        {ui->DBGrid4, {ui->Action_modifier_facture, ui->Action_ajouter_facture}},
        {ui->DBGrid5, {ui->Action_ph_modifier, ui->Action_ph_ajouter}},
    };
    for (const auto& [grille, actions] : grilles) {
        grille->setProperty("modifier", actions.first->objectName());
        grille->setProperty("ajouter", actions.second->objectName());
        grille->installEventFilter(this);
        grille->setProperty("grille", true);
        grille->viewport()->installEventFilter(this);
        grille->setSelectionBehavior(QAbstractItemView::SelectRows);
        grille->setSelectionMode(QAbstractItemView::SingleSelection);
        grille->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grille->verticalHeader()->setDefaultSectionSize(grille->fontMetrics().height() + 6);
        grille->setAlternatingRowColors(true);
        grille->setMinimumHeight(grille->horizontalHeader()->sizeHint().height() +
                                 2 * grille->verticalHeader()->defaultSectionSize() + 4);
    }
}

void TFQorda::lierDonnees() {
    if (m_lie || !fdb) {
        return;
    }
    m_lie = true;
    fdb->SetFiltres(this);
    // The widths were chosen for a small 8-point font: they grow with the desktop's font.
    const double echelle = std::clamp(fontMetrics().averageCharWidth() / 5.5, 1.0, 2.0);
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
    for (int i = 1; i <= 4; ++i) {
        new TDBMemo(findChild<QPlainTextEdit*>(QStringLiteral("DBMemo%1").arg(i)),
                    &fdb->db_menu_menu, QStringLiteral("menu%1").arg(i));
    }
    for (QLineEdit* e : ui->GBFournisseur->findChildren<QLineEdit*>()) {
        new TDBEdit(e, &fdb->db_fournisseur, e->objectName().mid(4));
    }
    connect(&fdb->db_ARTICLES, &TDataSet::CurrentChanged, this, &TFQorda::articleCourantChange);
    connect(&fdb->db_ARTICLES, &TDataSet::RowsReset, this, &TFQorda::articleCourantChange);
    connect(&fdb->db_fournisseur, &TDataSet::CurrentChanged, this,
            &TFQorda::fournisseurCourantChange);
    connect(&fdb->db_fournisseur, &TDataSet::RowsReset, this, &TFQorda::fournisseurCourantChange);
}

void TFQorda::elargirColonnes() {
    // From the columns' own widths each time, so the grids follow the window's size.
    for (TDBGrid* g : {ui->DBGrid1, ui->DBGrid2, ui->DBGrid3, ui->DBGrid4}) {
        const auto& colonnes = g->Modele()->Colonnes();
        QHeaderView* entete = g->horizontalHeader();
        for (int c = 0; c < colonnes.size(); ++c) {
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
    if (note > 0) {
        mouvements->resizeSection(0, mouvements->sectionSizeHint(0));
        const int exces = mouvements->length() - ui->DBGrid2->viewport()->width();
        if (exces > 0) {
            mouvements->resizeSection(note, std::max(mouvements->sectionSizeHint(note),
                                                     mouvements->sectionSize(note) - exces));
        }
    }
    // The invoices likewise: the dates need no more than a date or their heading, so the
    // amount stays in view, whether a scroll bar shows or not.
    QHeaderView* factures = ui->DBGrid4->horizontalHeader();
    const int place = ui->DBGrid4->width() - 2 * ui->DBGrid4->frameWidth() -
                      style()->pixelMetric(QStyle::PM_ScrollBarExtent);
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

QString TFQorda::LigneEtablissement() const {
    if (!fdb || !fdb->Connecte()) {
        return {};
    }
    // The same line as the documents print: an identity never entered falls back to the kind
    // of organisation and the file's place name there and here alike.
    return ::LigneEtablissement(IdentiteOrganisme(), kEditionFR);
}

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
    const QDate jour = fdb->DateTravail();
    const QString filtre = QStringLiteral("date_menu='") + DateCourte(jour) + u'\'';
    for (TTable* t : {&fdb->db_menu_menu, &fdb->db_menu_effect, &fdb->db_menu_liste}) {
        try {
            t->SetFilter(filtre);
            t->SetFiltered(true);
        } catch (const EDatabaseError&) {
        }
    }
    const TMenuJour menu(jour);
    QTableWidget* e = ui->SGEffectifs;
    const int lignes = fdb->ListeCategories ? fdb->ListeCategories->Count() : 0;
    if (e->rowCount() != lignes) {
        e->setRowCount(lignes);
        // Most categories show: the staff list below gives way first.
        e->setMinimumHeight(e->horizontalHeader()->sizeHint().height() +
                            std::min(lignes, 4) * e->verticalHeader()->defaultSectionSize() + 4);
    }
    for (int i = 0; i < lignes; ++i) {
        cellule(e, i, 0, fdb->ListeCategories->Item(i)->lib_fr, Qt::AlignLeft | Qt::AlignVCenter);
        for (int m = 1; m <= 4; ++m) {
            cellule(e, i, m, QStringLiteral("0"), kDroite);
        }
    }
    for (int i = 0; i < menu.NombreLignes(); ++i) {
        const TLigneMenuJour& l = menu.Ligne(i);
        if (l.position < 0 || l.position >= lignes) {
            continue;
        }
        for (int m = 0; m < 4; ++m) {
            cellule(e, l.position, m + 1, QString::number(qRound(l.effectif[std::size_t(m)])),
                    kDroite);
        }
    }
    for (int m = 1; m <= 4; ++m) {
        cellule(ui->SGRecap, 0, m, QString::number(qRound(menu.TotalRepas(m))), kDroite);
        cellule(ui->SGRecap, 1, m, FormatMontant(menu.ValeurRepas(m)), kDroite);
        cellule(ui->SGRecap, 2, m, FormatMontant(menu.CoutRepas(m)), kDroite);
    }
    ui->LPersonnes->setText(QString::number(menu.PersonnesNourries()));
    ui->LSortiesJour->setText(FormatMontant(menu.ValeurTotale()));
    ui->LDepensePersonne->setText(FormatMontant(menu.CoutParPersonne()));
    const TListeDenrees* liste = ListeDenrees();
    ui->LMagasinCeJour->setText(FormatMontant(liste ? liste->ValeurMagasinFinJournee() : 0.0));
}

void TFQorda::PC0Change() {
    if (ui->PC0->isHidden() || m_dansPC0Change) {
        return;
    }
    m_dansPC0Change = true;
    ui->EFiltreArticles->clear();
    ui->EFiltreFournisseurs->clear();
    Refresh();
    show_menu();
    QWidget* onglet = ui->PC0->currentWidget();
    if (onglet == ui->TSHistorique) {
        afficherHistorique();
    } else if (onglet == ui->TSArchive) {
        afficherArchive();
    }
    m_dansPC0Change = false;
}

void TFQorda::afficherHistorique() {
    QTreeWidget* h = ui->LVHistorique;
    h->clear();
    if (!fdb) {
        return;
    }
    const THistorique historique(fdb->gestion);
    const QDate jour = fdb->DateTravail();
    QList<QTreeWidgetItem*> lignes;
    QTreeWidgetItem* duJour = nullptr;
    for (const TJourHistorique& j : historique.Jours()) {
        auto* item = new QTreeWidgetItem(
            {DateCourte(j.date), FormatMontant(j.valeurDebut), FormatMontant(j.entrees),
             FormatMontant(j.totalSorties), FormatMontant(j.valeurFin),
             QString::number(j.personnesNourries), FormatMontant(j.depenseParPersonne)});
        item->setData(0, Qt::UserRole, j.date);
        for (int c = 1; c < 7; ++c) {
            item->setTextAlignment(c, kDroite);
        }
        if (j.date == jour) {
            duJour = item;
        }
        lignes << item;
    }
    h->addTopLevelItems(lignes);
    if (duJour) {
        h->setCurrentItem(duJour);
        h->scrollToItem(duJour, QAbstractItemView::PositionAtCenter);
    }
}

void TFQorda::historiqueDoubleClic(QTreeWidgetItem* item) {
    QTreeWidget* h = ui->LVHistorique;
    // The first row is the opening of 31 December: no sheet of this year.
    if (!item || h->indexOfTopLevelItem(item) <= 0 || !fdb) {
        return;
    }
    const QDate date = item->data(0, Qt::UserRole).toDate();
    if (!date.isValid() || date.year() != fdb->DateTravail().year()) {
        return;
    }
    ouvrirBoiteDate();
    m_boiteDate->setText(DateCourte(date));
    validerBoiteDate();
    ui->PC0->setCurrentWidget(ui->TSMouvements);
    PC0Change();
    filtrerArticles();
}

void TFQorda::afficherArchive() {
    {
        const QSignalBlocker bloque(ui->EDefaut);
        ui->EDefaut->setText(Profile().Lire(QStringLiteral("DATABASENAME")));
    }
    ui->LBArchive->clear();
    const QDir dossier(dossierArchive());
    for (const QString& nom : dossier.entryList({QStringLiteral("DOS*.mdb")}, QDir::Files,
                                                QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QListWidgetItem(nom, ui->LBArchive);
        item->setData(Qt::UserRole, dossier.filePath(nom));
    }
}

void TFQorda::ouvrirArchive() {
    QListWidgetItem* item = ui->LBArchive->currentItem();
    if (!item) {
        return;
    }
    const QString chemin = item->data(Qt::UserRole).toString();
    // Opening an archive does not change the default file.
    const QString defaut = Profile().Lire(QStringLiteral("DATABASENAME"));
    deconnecter();
    m_prochainFichier = chemin;
    connecter();
    Profile().Ecrire(QStringLiteral("DATABASENAME"), defaut);
    ui->PC0->setCurrentWidget(ui->TSMouvements);
}

void TFQorda::supprimerArchive() {
    QListWidgetItem* item = ui->LBArchive->currentItem();
    if (!item || !fdb) {
        return;
    }
    const QString chemin = item->data(Qt::UserRole).toString();
    if (QFileInfo(chemin).absoluteFilePath().trimmed().toUpper() ==
        QFileInfo(fdb->CheminBase).absoluteFilePath().trimmed().toUpper()) {
        return;
    }
    const MessageRequest question{QMessageBox::Warning, QStringLiteral("Confirmation"),
                                  QStringLiteral(" Voulez vous confirmer la suppression du "
                                                 "fichier ") +
                                      item->text() + QStringLiteral(" ? "),
                                  QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel};
    if (Dialogs().message(this, question) != QMessageBox::Ok) {
        return;
    }
    if (QFile::remove(chemin)) {
        delete item;
    }
}

void TFQorda::parcourirDefaut() {
    const QString defaut = Profile().Lire(QStringLiteral("DATABASENAME"));
    const QString dossier =
        QFileInfo::exists(defaut) ? QFileInfo(defaut).absolutePath() : DossierProgramme();
    const QString choisi =
        Dialogs().openFile(this, {QString(), dossier, QStringLiteral("*.mdb (*.mdb)")});
    if (!choisi.isEmpty()) {
        ui->EDefaut->setText(choisi);
    }
}

void TFQorda::editerEffectifs() {
    if (m_editeurEffectifs && fdb && fdb->Connecte() && m_editeurEffectifs()) {
        show_menu();
        Refresh();
    }
}

void TFQorda::editerMenuRepas(int repas) {
    if (!m_editeurMenuRepas || !fdb || !fdb->Connecte()) {
        return;
    }
    ui->SGEffectifs->setFocus();
    if (m_editeurMenuRepas(repas)) {
        show_menu();
        Refresh();
    }
}

void TFQorda::supprimerMenu() {
    if (m_suppressionMenu && fdb && fdb->Connecte() && m_suppressionMenu()) {
        show_menu();
        Refresh();
    }
}

bool TFQorda::eventFilter(QObject* objet, QEvent* evenement) {
    if (evenement->type() == QEvent::Resize && objet->property("grille").toBool() && fdb &&
        fdb->Actif()) {
        QMetaObject::invokeMethod(
            this, [this] { elargirColonnes(); }, Qt::QueuedConnection);
    }
    if (evenement->type() == QEvent::FocusIn) {
        if (auto* memo = qobject_cast<QPlainTextEdit*>(objet);
            memo && memo->property("tag").isValid() && m_editeurMenuRepas) {
            const int repas = memo->property("tag").toInt();
            // Ctrl+Tab onto the tab puts the focus in the first box without the user entering
            // it: the headcounts take the keys and no editor pops up unasked.
            if (static_cast<QFocusEvent*>(evenement)->reason() == Qt::OtherFocusReason) {
                QMetaObject::invokeMethod(
                    this, [this] { ui->SGEffectifs->setFocus(); }, Qt::QueuedConnection);
            } else {
                QMetaObject::invokeMethod(
                    this, [this, repas] { editerMenuRepas(repas); }, Qt::QueuedConnection);
            }
        }
        return QMainWindow::eventFilter(objet, evenement);
    }
    QObject* grille = objet;
    if (auto* w = qobject_cast<QWidget*>(objet); w && qobject_cast<TDBGrid*>(w->parent())) {
        grille = w->parent();
    }
    auto* g = qobject_cast<TDBGrid*>(grille);
    if (!g) {
        return QMainWindow::eventFilter(objet, evenement);
    }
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
