/*
 * Fills and drives the menu tab: the headcount grid, its three-line summary, the four menu boxes
 * and the day's figures, all for the data module's working date. The constructor fixes the layout
 * and the connections, and the editors come later as callbacks that answer true when they changed
 * something. Buttons, double clicks, Enter and focus entering a meal box lead to those callbacks
 * through small guards that test for an attached editor and an open file. A true answer goes
 * through apresEdition, which refills the tab and then tells the window. Activer reads the
 * callbacks, so it has to be called again once they are attached.
 */
#include "UOngletMenu.h"

#include "EDatabaseError.h"
#include "UCVLocale.h"
#include "UCVMontant.h"
#include "UDB.h"
#include "UDBControles.h"
#include "UListeDenrees.h"
#include "UMenuJour.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

namespace {

constexpr Qt::Alignment kDroiteMenu = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kGauche = Qt::AlignLeft | Qt::AlignVCenter;

// Gives both grids the same look. Widths go to the first columns in order and the last column is
// stretched; the constructor then moves that stretch to the first column of each grid.
void preparerListe(QTableWidget* t, const QStringList& titres, const QList<int>& largeurs) {
    t->setColumnCount(int(titres.size()));
    t->setHorizontalHeaderLabels(titres);
    for (int i = 0; i < largeurs.size(); ++i) {
        t->setColumnWidth(i, largeurs[i]);
    }
    t->verticalHeader()->hide();
    // Rows a line of text high: the seven categories show whole on a 768-line screen.
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
    // With no editing in the cells, a double click or Enter is free to open the editor window
    // instead.
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->horizontalHeader()->setStretchLastSection(true);
}

// Writes one cell, creating its item on first use and keeping it afterwards. The alignment counts
// at creation alone: a later call with another alignment changes nothing. An unchanged text is not
// set again, which spares the grid a needless update when the same day is shown twice.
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

} // namespace

TOngletMenu::TOngletMenu(const Widgets& w, QObject* parent) : QObject(parent), m_w(w) {
    preparerListe(m_w.effectifs,
                  {QStringLiteral("Catégories"), QStringLiteral("Pet.Déjeuner"),
                   QStringLiteral("Déjeuner"), QStringLiteral("Gouter"), QStringLiteral("Diner")},
                  {180, 110, 110, 110, 110});
    preparerListe(m_w.recap,
                  {QStringLiteral("Récapitulation"), QStringLiteral("Pet.Déjeuner"),
                   QStringLiteral("Déjeuner"), QStringLiteral("Gouter"), QStringLiteral("Diner")},
                  {180, 110, 110, 110, 110});
    m_w.titreRecap->hide();
    // The first column takes what is left: category names are the longest texts.
    for (QTableWidget* t : {m_w.effectifs, m_w.recap}) {
        // preparerListe switched this on; left so, the last column would share the spare width
        // with the first.
        t->horizontalHeader()->setStretchLastSection(false);
        t->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    m_w.recap->setRowCount(3);
    const QStringList recap = {QStringLiteral("Moyenne des personnes"),
                               QStringLiteral("Valeur des sorties"),
                               QStringLiteral("Dépense par personne")};
    for (int i = 0; i < 3; ++i) {
        cellule(m_w.recap, i, 0, recap[i], kGauche);
    }
    // Header, three rows and 4 pixels to spare: with a 24-pixel header and 22-pixel rows, 24 + 66
    // + 4 = 94. A summary line added to the list needs both this 3 and the row count changed.
    const int hauteurRecap = m_w.recap->horizontalHeader()->sizeHint().height() +
                             3 * m_w.recap->verticalHeader()->defaultSectionSize() + 4;
    m_w.recap->setFixedHeight(hauteurRecap);
    for (int i = 0; i < 4; ++i) {
        QPlainTextEdit* memo = m_w.menus[std::size_t(i)];
        // The meal number, 1 to 4, while the array runs from 0 to 3. eventFilter reads it back,
        // and takes its presence as the sign that the object is a meal box.
        memo->setProperty("tag", i + 1);
        memo->setReadOnly(true);
        memo->installEventFilter(this);
    }
    connect(m_w.editer, &QPushButton::clicked, this, &TOngletMenu::editerEffectifs);
    connect(m_w.supprimer, &QPushButton::clicked, this, &TOngletMenu::supprimer);
    connect(m_w.effectifs, &QTableWidget::cellDoubleClicked, this, &TOngletMenu::editerEffectifs);
    // Enter on the headcounts is their double click.
    m_w.effectifs->installEventFilter(this);
    // The summary is computed from the headcounts, so Enter and a double click on it open the
    // headcount editor too.
    m_w.recap->installEventFilter(this);
    connect(m_w.recap, &QTableWidget::cellDoubleClicked, this, &TOngletMenu::editerEffectifs);
}

// The callback answers true when it changed the data. Until one is attached, the paths that would
// run it do nothing.
void TOngletMenu::BrancherEditeurEffectifs(std::function<bool()> operation) {
    m_editeurEffectifs = std::move(operation);
}

void TOngletMenu::BrancherEditeurMenuRepas(std::function<bool(int)> operation) {
    m_editeurMenuRepas = std::move(operation);
}

void TOngletMenu::BrancherSuppression(std::function<bool()> operation) {
    m_suppression = std::move(operation);
}

void TOngletMenu::Lier(Tfdb& donnees) {
    for (int i = 0; i < 4; ++i) {
        // The box at index 0 is tied to the field menu1, the one at index 3 to menu4: the same
        // numbering as the tag set in the constructor.
        new TDBMemo(m_w.menus[std::size_t(i)], &donnees.db_menu_menu,
                    QStringLiteral("menu%1").arg(i + 1));
    }
}

void TOngletMenu::Activer(bool connecte) {
    m_w.editer->setEnabled(connecte && static_cast<bool>(m_editeurEffectifs));
    m_w.supprimer->setEnabled(connecte && static_cast<bool>(m_suppression));
}

void TOngletMenu::Afficher(Tfdb& donnees) {
    const QDate jour = donnees.DateTravail();
    // The date goes between quotes in the form DateCourte gives it, so the filter depends on that
    // form matching what the tables expect.
    const QString filtre = QStringLiteral("date_menu='") + DateCourte(jour) + u'\'';
    for (TTable* t : {&donnees.db_menu_menu, &donnees.db_menu_effect, &donnees.db_menu_liste}) {
        // Each table has its own try, so one that refuses the filter keeps neither the next ones
        // from being filtered nor the tab from being filled.
        try {
            t->SetFilter(filtre);
            t->SetFiltered(true);
        } catch (const EDatabaseError&) {
        }
    }
    const TMenuJour menu(jour);
    QTableWidget* e = m_w.effectifs;
    // Without a category list the grid is emptied to zero rows and the summary is still filled.
    const int lignes = donnees.ListeCategories ? donnees.ListeCategories->Count() : 0;
    // Rows and height are touched only when the number of categories changes; from one day to the
    // next the same cells are reused.
    if (e->rowCount() != lignes) {
        e->setRowCount(lignes);
        // Every category shows (the layout was made for seven, a file may hold a few more):
        // the staff list below gives way first.
        const int hauteur = e->horizontalHeader()->sizeHint().height() +
                            std::min(lignes, 8) * e->verticalHeader()->defaultSectionSize() +
                            2 * e->frameWidth();
        // Up to eight categories the minimum and maximum are equal and the grid is fixed. With a
        // 24-pixel header, 22-pixel rows and a 1-pixel frame, seven categories give 24 + 154 + 2 =
        // 180. Ten give a minimum of 24 + 176 + 2 = 202, room for eight rows, and no maximum.
        e->setMinimumHeight(hauteur);
        e->setMaximumHeight(lignes <= 8 ? hauteur : QWIDGETSIZE_MAX);
    }
    for (int i = 0; i < lignes; ++i) {
        cellule(e, i, 0, donnees.ListeCategories->Item(i)->lib_fr, kGauche);
        for (int m = 1; m <= 4; ++m) {
            // Zeros first: a category with no line on this day would otherwise keep the numbers of
            // the day shown before.
            cellule(e, i, m, QStringLiteral("0"), kDroiteMenu);
        }
    }
    for (int i = 0; i < menu.NombreLignes(); ++i) {
        const TLigneMenuJour& l = menu.Ligne(i);
        // A line's position is its row in the category list. With seven categories, 0 to 6 are
        // accepted; any other position has no row to go to and is passed over.
        if (l.position < 0 || l.position >= lignes) {
            continue;
        }
        for (int m = 0; m < 4; ++m) {
            // Meals run from 0 to 3 in effectif, and column 0 holds the name, hence the m + 1.
            // Headcounts are shown rounded to whole persons.
            cellule(e, l.position, m + 1, QString::number(qRound(l.effectif[std::size_t(m)])),
                    kDroiteMenu);
        }
    }
    for (int m = 1; m <= 4; ++m) {
        // These three methods are given the meal number from 1 to 4, which is also the column,
        // unlike the effectif array above.
        cellule(m_w.recap, 0, m, QString::number(qRound(menu.TotalRepas(m))), kDroiteMenu);
        cellule(m_w.recap, 1, m, FormatMontant(menu.ValeurRepas(m)), kDroiteMenu);
        cellule(m_w.recap, 2, m, FormatMontant(menu.CoutRepas(m)), kDroiteMenu);
    }
    m_w.personnes->setText(QString::number(menu.PersonnesNourries()));
    m_w.sorties->setText(FormatMontant(menu.ValeurTotale()));
    m_w.depense->setText(FormatMontant(menu.CoutParPersonne()));
    // The store's value comes from TListeDenrees alone. When the module holds no list, or one of
    // another kind, the cast gives null and the figure shows zero.
    const auto* liste = dynamic_cast<const TListeDenrees*>(donnees.ListeDenrees());
    m_w.magasin->setText(FormatMontant(liste ? liste->ValeurMagasinFinJournee() : 0.0));
}

// Common end of the three editors. The tab is refilled before the signal goes out, so whoever
// receives Modifie finds it up to date. The file is tested again because the editor has run since
// the caller's own test. A false answer leaves the tab as it is and sends nothing.
void TOngletMenu::apresEdition(bool modifie) {
    if (!modifie) {
        return;
    }
    if (fdb && fdb->Connecte()) {
        Afficher(*fdb);
    }
    emit Modifie();
}

void TOngletMenu::editerEffectifs() {
    if (m_editeurEffectifs && fdb && fdb->Connecte()) {
        apresEdition(m_editeurEffectifs());
    }
}

void TOngletMenu::editerMenuRepas(int repas) {
    if (!m_editeurMenuRepas || !fdb || !fdb->Connecte()) {
        return;
    }
    // Focus leaves the box before the editor opens. If the box kept it, a later click there would
    // bring no focus event, and the editor would not open a second time.
    m_w.effectifs->setFocus();
    apresEdition(m_editeurMenuRepas(repas));
}

void TOngletMenu::supprimer() {
    if (m_suppression && fdb && fdb->Connecte()) {
        apresEdition(m_suppression());
    }
}

bool TOngletMenu::eventFilter(QObject* objet, QEvent* evenement) {
    if (evenement->type() == QEvent::KeyPress && (objet == m_w.effectifs || objet == m_w.recap)) {
        const auto* k = static_cast<QKeyEvent*>(evenement);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            editerEffectifs();
            // True stops the key here, so the grid does not handle it as well.
            return true;
        }
    }
    // Entering a meal's box opens its editor, once the focus has settled.
    if (evenement->type() == QEvent::FocusIn && m_editeurMenuRepas) {
        // The filter also sits on the two grids, so both the type and the tag are checked. Without
        // a meal editor this branch is skipped, and the boxes simply take the focus.
        if (auto* memo = qobject_cast<QPlainTextEdit*>(objet);
            memo && memo->property("tag").isValid()) {
            const int repas = memo->property("tag").toInt();
            // Only the user enters a box: a click, Tab or a mnemonic. The window puts the focus
            // in the first box by itself when the tab is shown (Ctrl+Tab, a click on the tab,
            // the window activated by that click): the headcounts then take the keys and no
            // editor pops up unasked.
            const Qt::FocusReason raison = static_cast<QFocusEvent*>(evenement)->reason();
            if (raison == Qt::MouseFocusReason || raison == Qt::TabFocusReason ||
                raison == Qt::BacktabFocusReason || raison == Qt::ShortcutFocusReason) {
                // The meal number is copied into the queued call, which runs after this event has
                // been delivered. Opening a window from inside the focus change would upset the
                // change still in progress.
                QMetaObject::invokeMethod(
                    this, [this, repas] { editerMenuRepas(repas); }, Qt::QueuedConnection);
            } else {
                QMetaObject::invokeMethod(
                    this, [this] { m_w.effectifs->setFocus(); }, Qt::QueuedConnection);
            }
        }
    }
    return QObject::eventFilter(objet, evenement);
}

#include "moc_UOngletMenu.cpp"
