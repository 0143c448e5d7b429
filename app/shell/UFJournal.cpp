#include "UFJournal.h"

#include "UBandeEtat.h"
#include "UCVLocale.h"
#include "UDB.h"
#include "UEtat.h"
#include "ULancerEtat.h"
#include "USourceEtat.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonValue>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <set>

namespace {

QString TexteValeur(const QJsonValue& v) {
    if (v.isDouble()) {
        // Sums carry binary noise (0.1 + 0.2): six decimals at most, trailing zeros dropped.
        QString t = QString::number(v.toDouble(), 'f', 6);
        while (t.endsWith(u'0')) {
            t.chop(1);
        }
        if (t.endsWith(u'.')) {
            t.chop(1);
        }
        return t;
    }
    if (v.isNull() || v.isUndefined()) {
        return QStringLiteral("(vide)");
    }
    return v.toString();
}

// Whether the entry is about foodstuff `code`: its row or a movement of it.
bool ConcerneArticle(const Registre::TEntree& e, qint64 code) {
    for (const auto& o : {e.avant, e.apres}) {
        if (o && o->value(QStringLiteral("CODE_ART")).toInteger(-1) == code) {
            return true;
        }
    }
    return false;
}

} // namespace

QStringList ChampsModifies(const Registre::TEntree& e) {
    QStringList out;
    // A closing or reopening is told by its month, fingerprint and reason, not as a row.
    if (e.table == QLatin1String("clotures")) {
        const bool reouverture = e.action == QLatin1String("reouverture");
        for (const auto& o : {e.apres, e.avant}) {
            for (auto it = o ? o->begin() : QJsonObject::const_iterator(); o && it != o->end();
                 ++it) {
                const bool empreinte = it.key() == QLatin1String("empreinte");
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

TFJournal::TFJournal(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FJournal"));
    setWindowTitle(QStringLiteral("Journal des corrections"));
    if (fdb && fdb->Connecte()) {
        m_entrees = Registre::LireJournal(fdb->Database1);
    }
    auto* filtres = new QHBoxLayout;
    const auto etiquette = [&](const QString& texte, QWidget* champ) {
        auto* l = new QLabel(texte, this);
        l->setBuddy(champ);
        filtres->addWidget(l);
        filtres->addWidget(champ);
    };
    QDate premier = QDate::currentDate(), dernier = premier;
    std::set<QString> utilisateurs, actions;
    for (const Registre::TEntree& e : m_entrees) {
        const QDate d = QDate::fromString(e.quand.left(10), Qt::ISODate);
        premier = std::min(premier, d);
        dernier = std::max(dernier, d);
        utilisateurs.insert(e.utilisateur);
        actions.insert(e.action);
    }
    m_du = new QDateEdit(premier, this);
    m_du->setObjectName(QStringLiteral("DEDu"));
    m_au = new QDateEdit(dernier, this);
    m_au->setObjectName(QStringLiteral("DEAu"));
    for (QDateEdit* d : {m_du, m_au}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    m_utilisateur = new QComboBox(this);
    m_utilisateur->setObjectName(QStringLiteral("CBUtilisateur"));
    m_utilisateur->addItem(QStringLiteral("(tous)"));
    for (const QString& u : utilisateurs) {
        m_utilisateur->addItem(u.isEmpty() ? QStringLiteral("-") : u, u);
    }
    m_action = new QComboBox(this);
    m_action->setObjectName(QStringLiteral("CBAction"));
    m_action->addItem(QStringLiteral("(toutes)"));
    for (const QString& a : actions) {
        m_action->addItem(a, a);
    }
    m_article = new QLineEdit(this);
    m_article->setObjectName(QStringLiteral("EArticle"));
    m_article->setPlaceholderText(QStringLiteral("code"));
    m_article->setMaximumWidth(80);
    etiquette(QStringLiteral("&Du"), m_du);
    etiquette(QStringLiteral("A&u"), m_au);
    etiquette(QStringLiteral("U&tilisateur"), m_utilisateur);
    etiquette(QStringLiteral("A&ction"), m_action);
    etiquette(QStringLiteral("&Article"), m_article);
    filtres->addStretch();

    m_grille = new QTreeWidget(this);
    m_grille->setObjectName(QStringLiteral("TVJournal"));
    m_grille->setHeaderLabels({QStringLiteral("N°"), QStringLiteral("Date et heure"),
                               QStringLiteral("Utilisateur"), QStringLiteral("Action"),
                               QStringLiteral("Table"), QStringLiteral("Clé"),
                               QStringLiteral("Avant → après")});
    m_grille->setRootIsDecorated(false);
    m_grille->setAlternatingRowColors(true);
    m_grille->header()->setStretchLastSection(true);

    auto* boutons = new QHBoxLayout;
    auto* imprimer = new QPushButton(QStringLiteral("&Imprimer…"), this);
    imprimer->setObjectName(QStringLiteral("BImprimer"));
    auto* fermer = new QPushButton(QStringLiteral("&Fermer"), this);
    fermer->setObjectName(QStringLiteral("BFermer"));
    boutons->addStretch();
    boutons->addWidget(imprimer);
    boutons->addWidget(fermer);

    auto* l = new QVBoxLayout(this);
    l->addLayout(filtres);
    l->addWidget(m_grille, 1);
    l->addLayout(boutons);
    resize(980, 560);

    connect(m_du, &QDateEdit::dateChanged, this, &TFJournal::remplir);
    connect(m_au, &QDateEdit::dateChanged, this, &TFJournal::remplir);
    connect(m_utilisateur, &QComboBox::currentIndexChanged, this, &TFJournal::remplir);
    connect(m_action, &QComboBox::currentIndexChanged, this, &TFJournal::remplir);
    connect(m_article, &QLineEdit::textChanged, this, &TFJournal::remplir);
    connect(imprimer, &QPushButton::clicked, this, &TFJournal::imprimer);
    connect(fermer, &QPushButton::clicked, this, &QDialog::accept);
    remplir();
}

std::vector<TFJournal::TLigne> TFJournal::Lignes() const {
    std::vector<TLigne> out;
    const QString du = m_du->date().toString(Qt::ISODate), au = m_au->date().toString(Qt::ISODate);
    const bool tousUtilisateurs = m_utilisateur->currentIndex() <= 0;
    const bool toutesActions = m_action->currentIndex() <= 0;
    bool numero = false;
    const qint64 article = m_article->text().trimmed().toLongLong(&numero);
    for (const Registre::TEntree& e : m_entrees) {
        const QString jour = e.quand.left(10);
        if (jour < du || jour > au ||
            (!tousUtilisateurs && e.utilisateur != m_utilisateur->currentData().toString()) ||
            (!toutesActions && e.action != m_action->currentData().toString()) ||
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
        if (champs.isEmpty()) {
            out.push_back(l);
        }
        for (int i = 0; i < champs.size(); ++i) {
            TLigne c = i == 0 ? l : TLigne{};
            c.detail = champs[i];
            out.push_back(c);
        }
    }
    return out;
}

void TFJournal::remplir() {
    m_grille->clear();
    QList<QTreeWidgetItem*> items;
    for (const TLigne& l : Lignes()) {
        items << new QTreeWidgetItem(
            QStringList{l.num, l.quand, l.utilisateur, l.action, l.table, l.cle, l.detail});
    }
    m_grille->addTopLevelItems(items);
    for (int c = 0; c < 6; ++c) {
        m_grille->resizeColumnToContents(c);
    }
}

void TFJournal::imprimer() {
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
    etat.source = &source;
    struct TColonne {
        const char* titre;
        const char* champ;
        double x, l;
    };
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
        QRectF(0, 8, 277, 5), QStringLiteral("Du ") + DateCourte(m_du->date()) +
                                  QStringLiteral(" au ") + DateCourte(m_au->date()) +
                                  (fdb ? QStringLiteral(" — ") + fdb->CheminBase : QString()));
    p.alignement = TAlignement::Centre;
    TBande& entete = etat.AjouterBande(TTypeBande::EnTeteColonnes, 6);
    TBande& detail = etat.AjouterBande(TTypeBande::Detail, 5);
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
