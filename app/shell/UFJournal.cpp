/*
 * Shows the journal of corrections in a filtered list and prints the same lines as a report. The
 * constructor reads the journal once into m_entrees and sets the filters to cover it; after that,
 * a change of any filter calls remplir(), which rebuilds the list from Lignes(). Printing goes
 * through Lignes() as well, so the paper follows the filters in force. ChampsModifies() turns one
 * entry into its detail texts, and Lignes() spreads them over as many lines.
 */
#include "UFJournal.h"

#include "UBandeEtat.h"
#include "UCVLocale.h"
#include "UDB.h"
#include "UEtat.h"
#include "ULancerEtat.h"
#include "USourceEtat.h"
#include "ui_UFJournal.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QJsonValue>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <set>

namespace {

QString TexteValeur(const QJsonValue& v) {
    if (v.isDouble()) {
        // Sums carry binary noise (0.1 + 0.2): six decimals at most, trailing zeros dropped.
        QString t = QString::number(v.toDouble(), 'f', 6);
        // The fixed format writes a decimal point, which stops this loop before the whole part:
        // 100 gives "100.000000", then "100.", then "100". 0.1 + 0.2 gives "0.3".
        while (t.endsWith(u'0')) {
            t.chop(1);
        }
        if (t.endsWith(u'.')) {
            t.chop(1);
        }
        return t;
    }
    // Undefined is what QJsonObject::value() returns for an absent key, so a field found in just
    // one of two compared rows reads "(vide)" on the other side.
    if (v.isNull() || v.isUndefined()) {
        return QStringLiteral("(vide)");
    }
    return v.toString();
}

// Whether the entry is about foodstuff `code`: its row or a movement of it.
bool ConcerneArticle(const Registre::TEntree& e, qint64 code) {
    for (const auto& o : {e.avant, e.apres}) {
        // -1 stands for a missing or non-integer CODE_ART, so such a row does not match a positive
        // code.
        if (o && o->value(QStringLiteral("CODE_ART")).toInteger(-1) == code) {
            return true;
        }
    }
    return false;
}

} // namespace

// The result depends on which rows the entry has: with both, the fields that differ; with one, all
// its fields; with none, an empty list, which callers must expect. Entries of "clotures" take
// their own path first.
QStringList ChampsModifies(const Registre::TEntree& e) {
    QStringList out;
    // A closing or reopening is told by its month, fingerprint and reason, not as a row.
    if (e.table == QLatin1String("clotures")) {
        const bool reouverture = e.action == QLatin1String("reouverture");
        for (const auto& o : {e.apres, e.avant}) {
            // With no row the iterator is a default one that must not be compared or read; testing
            // `o` first in the condition ends the loop at once.
            for (auto it = o ? o->begin() : QJsonObject::const_iterator(); o && it != o->end();
                 ++it) {
                const bool empreinte = it.key() == QLatin1String("empreinte");
                // On a reopening, the row before adds just its month and fingerprint to what the
                // row after already told.
                if (reouverture && o == e.avant && !empreinte &&
                    it.key() != QLatin1String("mois")) {
                    continue;
                }
                out << it.key() + QStringLiteral(" : ") +
                           (empreinte ? Registre::EmpreinteCourte(it.value().toString())
                                      : TexteValeur(it.value()));
            }
        }
        return out;
    }
    if (e.avant && e.apres) {
        // Keys found only after the change are added behind those from before. With {A:1, B:2}
        // becoming {A:1, B:3, C:4}, the result is "B : 2 → 3" and "C : (vide) → 4".
        QStringList cles = e.avant->keys();
        for (const QString& k : e.apres->keys()) {
            if (!cles.contains(k)) {
                cles << k;
            }
        }
        for (const QString& k : cles) {
            const QJsonValue a = e.avant->value(k), b = e.apres->value(k);
            if (a != b) {
                out << k + QStringLiteral(" : ") + TexteValeur(a) + QStringLiteral(" → ") +
                           TexteValeur(b);
            }
        }
        return out;
    }
    const auto& ligne = e.apres ? e.apres : e.avant;
    if (ligne) {
        for (auto it = ligne->begin(); it != ligne->end(); ++it) {
            out << it.key() + QStringLiteral(" : ") + TexteValeur(it.value());
        }
    }
    return out;
}

TFJournal::TFJournal(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::FJournal>()) {
    ui->setupUi(this);
    // Without an open database the list stays empty and both dates fall on today.
    if (fdb && fdb->Connecte()) {
        m_entrees = Registre::LireJournal(fdb->Database1);
    }
    // Both ends start at today and can only widen: with entries from 30 to 5 days ago, the period
    // runs from 30 days ago to today.
    QDate premier = QDate::currentDate(), dernier = premier;
    std::set<QString> utilisateurs, actions;
    for (const Registre::TEntree& e : m_entrees) {
        const QDate d = QDate::fromString(e.quand.left(10), Qt::ISODate);
        premier = std::min(premier, d);
        dernier = std::max(dernier, d);
        utilisateurs.insert(e.utilisateur);
        actions.insert(e.action);
    }
    ui->DEDu->setDate(premier);
    ui->DEAu->setDate(dernier);
    ui->CBUtilisateur->addItem(QStringLiteral("(tous)"));
    for (const QString& u : utilisateurs) {
        // The label "-" is for display; the item's data keeps the real, empty name that Lignes()
        // compares.
        ui->CBUtilisateur->addItem(u.isEmpty() ? QStringLiteral("-") : u, u);
    }
    ui->CBAction->addItem(QStringLiteral("(toutes)"));
    for (const QString& a : actions) {
        ui->CBAction->addItem(a, a);
    }
    ui->TVJournal->header()->setStretchLastSection(true);

    // Connected after the filters are filled, so that filling them does not rebuild the list
    // several times; this is why remplir() is called once by hand at the end.
    connect(ui->DEDu, &QDateEdit::dateChanged, this, &TFJournal::remplir);
    connect(ui->DEAu, &QDateEdit::dateChanged, this, &TFJournal::remplir);
    connect(ui->CBUtilisateur, &QComboBox::currentIndexChanged, this, &TFJournal::remplir);
    connect(ui->CBAction, &QComboBox::currentIndexChanged, this, &TFJournal::remplir);
    connect(ui->EArticle, &QLineEdit::textChanged, this, &TFJournal::remplir);
    connect(ui->BImprimer, &QPushButton::clicked, this, &TFJournal::imprimer);
    connect(ui->BFermer, &QPushButton::clicked, this, &QDialog::accept);
    remplir();
}

TFJournal::~TFJournal() = default;

std::vector<TFJournal::TLigne> TFJournal::Lignes() const {
    std::vector<TLigne> out;
    const QString du = ui->DEDu->date().toString(Qt::ISODate),
                  au = ui->DEAu->date().toString(Qt::ISODate);
    // Index 0 is the "(tous)" item, and -1 means no selection; neither filters.
    const bool tousUtilisateurs = ui->CBUtilisateur->currentIndex() <= 0;
    const bool toutesActions = ui->CBAction->currentIndex() <= 0;
    bool numero = false;
    // Text that is not a whole number, such as "12a" or an empty field, leaves `numero` false and
    // the article filter off.
    const qint64 article = ui->EArticle->text().trimmed().toLongLong(&numero);
    for (const Registre::TEntree& e : m_entrees) {
        const QString jour = e.quand.left(10);
        // ISO days compare as text in calendar order, since year, month and day have fixed widths.
        // Both ends are included.
        if (jour < du || jour > au ||
            (!tousUtilisateurs && e.utilisateur != ui->CBUtilisateur->currentData().toString()) ||
            (!toutesActions && e.action != ui->CBAction->currentData().toString()) ||
            (numero && !ConcerneArticle(e, article))) {
            continue;
        }
        const QDateTime quand = QDateTime::fromString(e.quand, Qt::ISODate);
        TLigne l{QString::number(e.num),
                 DateCourte(quand.date()) + u' ' + quand.time().toString(QStringLiteral("HH:mm")),
                 e.utilisateur,
                 e.action,
                 e.table,
                 e.cle,
                 {}};
        const QStringList champs = ChampsModifies(e);
        // An entry without details still gets its line, so that it does not vanish from the list.
        if (champs.isEmpty()) {
            out.push_back(l);
        }
        for (int i = 0; i < champs.size(); ++i) {
            // Only the first detail carries the entry's own columns: three changed fields give
            // three lines, the last two blank except for the detail.
            TLigne c = i == 0 ? l : TLigne{};
            c.detail = champs[i];
            out.push_back(c);
        }
    }
    return out;
}

void TFJournal::remplir() {
    ui->TVJournal->clear();
    QList<QTreeWidgetItem*> items;
    for (const TLigne& l : Lignes()) {
        items << new QTreeWidgetItem(
            QStringList{l.num, l.quand, l.utilisateur, l.action, l.table, l.cle, l.detail});
    }
    // The tree takes ownership of the items here, and clear() deletes them on the next filling.
    ui->TVJournal->addTopLevelItems(items);
    // Columns 0 to 5 fit their content; the seventh, the detail, takes the remaining width through
    // the stretched last section.
    for (int c = 0; c < 6; ++c) {
        ui->TVJournal->resizeColumnToContents(c);
    }
}

void TFJournal::imprimer() {
    // These names must match the `champ` values of `colonnes` below, and the rows must give their
    // values in this same order.
    TSourceTable source({QStringLiteral("num"), QStringLiteral("quand"), QStringLiteral("user"),
                         QStringLiteral("action"), QStringLiteral("table"), QStringLiteral("cle"),
                         QStringLiteral("detail")});
    for (const TLigne& l : Lignes()) {
        source.AjouterLigne({l.num, l.quand, l.utilisateur, l.action, l.table, l.cle, l.detail});
    }
    TEtat etat;
    etat.titre = QStringLiteral("Journal des corrections");
    etat.orientation = QPageLayout::Landscape;
    etat.police = QFont(QStringLiteral("DejaVu Sans"), 8);
    // The report points to a local source; this holds because LancerEtat() returns only when the
    // preview is closed.
    etat.source = &source;
    struct TColonne {
        const char* titre;
        const char* champ;
        double x, l;
    };
    // Each x is the previous x plus its width, and the last column ends at 156 + 121 = 277, the
    // width of the title. Changing one width means shifting the columns after it.
    const TColonne colonnes[] = {
        {"N°", "num", 0, 12},
        {"Date et heure", "quand", 12, 30},
        {"Utilisateur", "user", 42, 25},
        {"Action", "action", 67, 27},
        {"Table", "table", 94, 22},
        {"Clé", "cle", 116, 40},
        {"Avant → après", "detail", 156, 121},
    };
    TBande& titre = etat.AjouterBande(TTypeBande::Titre, 14);
    auto& t =
        titre.Ajouter<TLibelle>(QRectF(0, 0, 277, 8), QStringLiteral("JOURNAL DES CORRECTIONS"));
    t.alignement = TAlignement::Centre;
    t.police = QFont(QStringLiteral("DejaVu Sans"), 12, QFont::Bold);
    auto& p = titre.Ajouter<TLibelle>(
        QRectF(0, 8, 277, 5), QStringLiteral("Du ") + DateCourte(ui->DEDu->date()) +
                                  QStringLiteral(" au ") + DateCourte(ui->DEAu->date()) +
                                  (fdb ? QStringLiteral(" — ") + fdb->CheminBase : QString()));
    p.alignement = TAlignement::Centre;
    TBande& entete = etat.AjouterBande(TTypeBande::EnTeteColonnes, 6);
    TBande& detail = etat.AjouterBande(TTypeBande::Detail, 5);
    // Heading and data cell share x and width, so their borders line up.
    for (const TColonne& c : colonnes) {
        auto& h = entete.Ajouter<TLibelle>(QRectF(c.x, 0, c.l, 6), QString::fromUtf8(c.titre));
        h.bordures = BordTous;
        h.alignement = TAlignement::Centre;
        h.police = QFont(QStringLiteral("DejaVu Sans"), 8, QFont::Bold);
        auto& d =
            detail.Ajouter<TChampDonnees>(QRectF(c.x, 0, c.l, 5), QString::fromLatin1(c.champ));
        d.bordures = BordTous;
    }
    LancerEtat(etat, this);
}

#include "moc_UFJournal.cpp"
