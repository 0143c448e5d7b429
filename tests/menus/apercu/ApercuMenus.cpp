// A small driver that shows the menu editors on a management file, for looking at them:
//   menus_apercu FILE DD/MM/YYYY [onglet|effectifs|repas|personne|fr|ar]
// "onglet" shows the day's menu figures, list of hospitalised staff and buttons as the menu
// tab presents them; the other modes open that editor over it.

#include "TDBGridModel.h"
#include "UCVLocale.h"
#include "UCVMontant.h"
#include "UDB.h"
#include "UFEffectifs.h"
#include "UFMenuRepas.h"
#include "UFPersonne.h"
#include "UListeDenrees.h"
#include "UListeHospitalises.h"
#include "UMenuHebdomadaire.h"
#include "UMenuJour.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <cstdio>

namespace {

// Trimmed because the amounts go into right-aligned cells and into running text, where padding
// would show.
QString Montant(double v) {
    return FormatMontant(v).trimmed();
}

// Stand-alone copy of the menu tab. The constructor builds the widgets and fills them through
// Afficher; the buttons run an editor or a list action and pass its result to Apres, which redraws
// if something changed and then updates the buttons. An fdb with an open file must exist before
// construction, since the constructor already reads from it.
class Onglet : public QWidget {
public:
    Onglet() {
        auto* g = new QGridLayout(this);
        auto* menus = new QGroupBox(QStringLiteral("Menu du Jour"), this);
        auto* lm = new QGridLayout(menus);
        const char* titres[] = {"Menu : Petit Déjeuner", "Menu : Déjeuner", "Menu : Gouter",
                                "Menu : Dîner"};
        for (int m = 0; m < 4; ++m) {
            // Each meal takes a label row and a text row, two meals side by side: m = 3 puts its
            // label at row 2, column 1 and its text at row 3, column 1.
            lm->addWidget(new QLabel(QString::fromUtf8(titres[m]), menus), (m / 2) * 2, m % 2);
            m_menus[m] = new QPlainTextEdit(menus);
            m_menus[m]->setReadOnly(true);
            m_menus[m]->setMaximumHeight(90);
            lm->addWidget(m_menus[m], (m / 2) * 2 + 1, m % 2);
        }
        g->addWidget(menus, 0, 0, 1, 2);

        auto* eff = new QGroupBox(QStringLiteral("Effectifs de la Journée"), this);
        auto* le = new QVBoxLayout(eff);
        m_effectifs = new QTableWidget(0, 5, eff);
        m_effectifs->setHorizontalHeaderLabels(
            {"Catégories", "Pet.Déjeuner", "Déjeuner", "Gouter", "Diner"});
        m_effectifs->verticalHeader()->hide();
        m_recap = new QTableWidget(3, 5, eff);
        m_recap->setHorizontalHeaderLabels(
            {"Récapitulation", "Pet.Déjeuner", "Déjeuner", "Gouter", "Diner"});
        m_recap->verticalHeader()->hide();
        for (QTableWidget* t : {m_effectifs, m_recap}) {
            t->verticalHeader()->setDefaultSectionSize(26);
            // Without scroll bars the rows have to fit in the heights set below.
            t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            // The last column takes the remaining width, so the 95 set for column 4 below is not
            // what is seen.
            t->horizontalHeader()->setStretchLastSection(true);
            t->setColumnWidth(0, 230);
            for (int c = 1; c < 5; ++c) {
                t->setColumnWidth(c, 95);
            }
        }
        // Header, seven rows of 26 and a margin: 30 + 182 + 6 = 218. The row height must stay
        // equal to the default section size set above.
        m_effectifs->setMinimumHeight(30 + 7 * 26 + 6);
        m_recap->setFixedHeight(30 + 3 * 26 + 6);
        m_figures = new QLabel(eff);
        le->addWidget(m_effectifs);
        le->addWidget(m_recap);
        le->addWidget(m_figures);
        auto* b = new QHBoxLayout;
        auto* editer = new QPushButton(QStringLiteral("Editer le Menu"), eff);
        auto* supprimer = new QPushButton(QStringLiteral("Supprimer le Menu"), eff);
        b->addWidget(editer);
        b->addWidget(supprimer);
        le->addLayout(b);
        g->addWidget(eff, 1, 0);
        connect(editer, &QPushButton::clicked, this, [this] { Apres(EditerEffectifs(this)); });
        connect(supprimer, &QPushButton::clicked, this, [this] { Apres(SupprimerMenuJour(this)); });

        auto* ph =
            new QGroupBox(QStringLiteral("Personnel hospitalisé à la table commune   "), this);
        auto* lp = new QVBoxLayout(ph);
        auto* grille = new TDBGrid(ph);
        // The grid reads the module's own dataset, so Afficher has no code for it. There is a
        // column for m1, m2 and m4 but none for m3.
        grille->SetDataSet(&fdb->db_menu_liste, {{"nom", "Noms et Prénoms", 120, {}, {}},
                                                 {"m1", "Petit Déj", 60, Qt::AlignCenter, {}},
                                                 {"m2", "Déjeuner", 60, Qt::AlignCenter, {}},
                                                 {"m4", "Dîner", 44, Qt::AlignCenter, {}}});
        lp->addWidget(grille);
        const char* boutons[] = {"Ajouter",      "Modifier",        "Supprimer",
                                 "Sauveg.Liste", "Restaurer Liste", "Actualiser"};
        auto* lb = new QGridLayout;
        // Two rows of three: i = 4 lands at row 1, column 1. The index in m_boutons also ties a
        // button to its action below and to its state in Apres, so the three orders must change
        // together.
        for (int i = 0; i < 6; ++i) {
            m_boutons[i] = new QPushButton(QString::fromUtf8(boutons[i]), ph);
            lb->addWidget(m_boutons[i], i / 3, i % 3);
        }
        lp->addLayout(lb);
        g->addWidget(ph, 1, 1);
        g->setColumnStretch(0, 3);
        g->setColumnStretch(1, 2);
        // The first argument of EditerPersonne is what separates adding from modifying: true here,
        // false for the next button.
        connect(m_boutons[0], &QPushButton::clicked, this,
                [this] { Apres(EditerPersonne(true, this)); });
        connect(m_boutons[1], &QPushButton::clicked, this,
                [this] { Apres(EditerPersonne(false, this)); });
        connect(m_boutons[2], &QPushButton::clicked, this,
                [this] { Apres(Action_ph_supprimer(this)); });
        connect(m_boutons[3], &QPushButton::clicked, this,
                [this] { Apres(Action_ph_save_default()); });
        connect(m_boutons[4], &QPushButton::clicked, this,
                [this] { Apres(Action_ph_load_default()); });
        connect(m_boutons[5], &QPushButton::clicked, this,
                [this] { Apres(Action_ph_actualiser()); });
        Afficher();
    }

    // Takes the result of an editor or action. The texts and figures are redrawn only on a change,
    // but the button states are computed again every time, so Apres(false) serves to set them
    // alone.
    void Apres(bool change) {
        if (change) {
            Afficher();
        }
        const EtatActionsListe e = EtatListeHospitalises();
        // Same order as the captions in the constructor; a state in the wrong place would enable
        // another button.
        const bool etats[] = {e.ajouter, e.modifier,  e.supprimer,
                              e.sauver,  e.restaurer, e.actualiser};
        for (int i = 0; i < 6; ++i) {
            m_boutons[i]->setEnabled(etats[i]);
        }
    }

    // Rebuilds everything from a fresh TMenuJour for the work date, so what is shown is what the
    // file holds after an edit and not a figure kept from before.
    void Afficher() {
        const TMenuJour j(fdb->DateTravail());
        for (int m = 0; m < 4; ++m) {
            // Meals are numbered from 1 in TMenuJour and from 0 in the widget arrays, hence m + 1.
            m_menus[m]->setPlainText(j.Menu(m + 1));
        }
        m_effectifs->setRowCount(j.NombreLignes());
        for (int i = 0; i < j.NombreLignes(); ++i) {
            const TLigneMenuJour& l = j.Ligne(i);
            // The line's own position chooses the row, not the loop index. The table owns the
            // items and deletes the one it replaces, so repeated calls do not pile them up.
            m_effectifs->setItem(l.position, 0, new QTableWidgetItem(l.lib_fr));
            for (int m = 0; m < 4; ++m) {
                // Headcounts are doubles; qRound shows 12.5 as 13, whereas a cast would cut it to
                // 12.
                auto* it = new QTableWidgetItem(QString::number(qRound(l.effectif[m])));
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                m_effectifs->setItem(l.position, m + 1, it);
            }
        }
        const char* lignes[] = {"Moyenne des personnes", "Valeur des sorties",
                                "Dépense par personne"};
        for (int r = 0; r < 3; ++r) {
            m_recap->setItem(r, 0, new QTableWidgetItem(QString::fromUtf8(lignes[r])));
            for (int m = 1; m <= 4; ++m) {
                // Row 0 is a number of people and shown as a whole number; rows 1 and 2 are
                // amounts and go through Montant.
                const QString t = r == 0   ? QString::number(qRound(j.TotalRepas(m)))
                                  : r == 1 ? Montant(j.ValeurRepas(m))
                                           : Montant(j.CoutRepas(m));
                auto* it = new QTableWidgetItem(t);
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                m_recap->setItem(r, m, it);
            }
        }
        // The cast is unchecked and relies on main having installed a TListeDenrees with
        // SetListeDenrees. With no list the value of the stock is shown as 0.
        const auto* liste = static_cast<TListeDenrees*>(fdb->ListeDenrees());
        m_figures->setText(
            QStringLiteral("Moyenne des personnes nourries : %1\nValeur des sorties de la"
                           " journée : %2\nDépense par personne nourrie : %3\nValeur du Magasin"
                           " à ce jour : %4")
                .arg(j.PersonnesNourries())
                .arg(Montant(j.ValeurTotale()), Montant(j.CoutParPersonne()),
                     Montant(liste ? liste->ValeurMagasinFinJournee() : 0)));
    }

private:
    // Plain pointers to children of this widget: Qt's parent ownership deletes them, so there is
    // no destructor.
    QPlainTextEdit* m_menus[4];
    QTableWidget* m_effectifs;
    QTableWidget* m_recap;
    QLabel* m_figures;
    QPushButton* m_boutons[6];
};

} // namespace

// Opens the file, prepares the module for the requested day, shows the tab and then, depending on
// the mode, opens one editor over it. The module is declared before the tab and so outlives it,
// which the tab's use of fdb requires.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: menus_apercu FILE DD/MM/YYYY [mode]\n");
        return 2;
    }
    // A mode that matches none of the names tested below also leaves just the tab.
    const QString mode = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("onglet");
    Tfdb module;
    module.Connecter(QString::fromLocal8Bit(argv[1]));
    module.LoadOptions();
    module.CreerListeCategories();
    const QDate jour = TexteEnDate(QString::fromLocal8Bit(argv[2]));
    // The day is captured by value; from here on the module takes the command line's day for
    // today.
    module.Aujourdhui = [jour] { return jour; };
    module.SetListeDenrees(std::make_unique<TListeDenrees>(nullptr, jour));
    module.SetActif(true);

    Onglet onglet;
    onglet.setWindowTitle(QStringLiteral("Menu du Jour  - ") + DateCourte(jour));
    onglet.resize(1240, 900);
    onglet.move(10, 10);
    onglet.show();
    // The constructor fills the figures but leaves the buttons' states alone, so they are set
    // here.
    onglet.Apres(false);
    // Runs once the event loop has started, so the tab is on screen before an editor covers it.
    // Capturing main's locals by reference works because main is still inside exec at that moment.
    QTimer::singleShot(300, &onglet, [&] {
        if (mode == QLatin1String("effectifs")) {
            onglet.Apres(EditerEffectifs(&onglet));
        } else if (mode == QLatin1String("repas")) {
            onglet.Apres(EditerMenuRepas(2, &onglet));
        } else if (mode == QLatin1String("personne")) {
            onglet.Apres(EditerPersonne(false, &onglet));
        } else if (mode == QLatin1String("fr") || mode == QLatin1String("ar")) {
            // Qt numbers Monday 1 to Sunday 7, so the remainder by 7 is the number of days since
            // Sunday. For Wednesday 4 March 2009 it is 3, giving Sunday 1 to Saturday 7 March.
            QDate du = jour.addDays(-(jour.dayOfWeek() % 7)), au = du.addDays(6);
            QStringList textes;
            // Sample texts typed in, to see them laid out.
            QTimer::singleShot(300, [mode] {
                // The weekly editor has to be open by the time this runs, as it is looked up among
                // the top-level windows; if it is not there, nothing is typed. That is why the
                // timer is started before the call that opens the editor.
                const bool ar = mode == QLatin1String("ar");
                const QStringList exemples =
                    ar ? QStringList{QStringLiteral("حليب، خبز، زبدة"),
                                     QStringLiteral("شوربة خضر\nكسكس باللحم\nبرتقال"),
                                     QStringLiteral("حريرة، أرز بالدجاج")}
                       : QStringList{QStringLiteral("CAFE AU LAIT, PAIN"),
                                     QStringLiteral("SOUPE\nCOUSCOUS\nORANGE"),
                                     QStringLiteral("HARIRA, RIZ AU POULET")};
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    if (auto* f = qobject_cast<TFMenuHebdomadaire*>(w)) {
                        for (int i = 0; i < TFMenuHebdomadaire::kTextes; ++i) {
                            // The three samples repeat over the text boxes: box 4 gets sample 1.
                            f->Texte(i)->setPlainText(exemples[i % 3]);
                        }
                    }
                }
            });
            // The mode doubles as the language, passed in capitals as FR or AR.
            EditerMenuHebdomadaire(mode.toUpper(), du, au, textes, &onglet);
        }
    });
    return app.exec();
}
