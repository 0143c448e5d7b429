/*
 * Builds a sample year as a SQLite file: copies the template to a temporary neighbour, fills the
 * copy inside one transaction and renames it over the target. The generator runs its steps in a
 * fixed order, since each leaves state that later ones read: the regime, the number of suppliers,
 * the foodstuffs with their price levels, the months in which each supplier delivered. All draws
 * come from one seeded generator, so adding, removing or moving a draw changes the data produced
 * after it. Quantities are held in hundredths and price levels in centimes, and become decimal
 * numbers when a row is written.
 */
#include "UDemo.h"

#include "EDatabaseError.h"
#include "SqliteValeurs.h"
#include "TDatabase.h"
#include "UCVCauses.h"
#include "UCVDates.h"
#include "UCVFichiers.h"
#include "UCleRIB.h"
#include "UFichiersVoisins.h"

#include <QFile>
#include <QMap>
#include <QSet>
#include <QVector>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>
#include <unistd.h>

namespace {

// Deterministic draws: the same seed gives the same file with any standard library.
class Tirage {
public:
    // The C++ standard fixes the sequence mt19937 gives for a seed but not how its distributions
    // use it, so the draws below take a plain remainder. The range must not be empty: entre(1, 0)
    // would divide by zero.
    explicit Tirage(quint32 graine) : m_gen(graine) {}
    // From a to b inclusive.
    int entre(int a, int b) { return a + int(m_gen() % quint32(b - a + 1)); }
    // One draw from 1 to 100: with 20, the numbers 1 to 20 succeed. A number is consumed even for
    // 0 or 100 percent.
    bool chance(int pourcent) { return entre(1, 100) <= pourcent; }
    template <class T, size_t N>
    const T& parmi(const T (&liste)[N]) {
        // entre includes both ends, hence N - 1. Adding an entry to a table changes which texts a
        // given seed picks.
        return liste[size_t(entre(0, int(N) - 1))];
    }

private:
    std::mt19937 m_gen;
};

// The fixed part of a supplier; fournisseurs() draws the rest (phone, account, identity papers).
// The texts are read with fromLatin1, so an accented letter typed here in UTF-8 would come out as
// two characters.
struct Fournisseur {
    const char* nom;
    const char* rsociale;
    const char* specialite;
    const char* adresse;
    const char* ville;
    const char* banque;
};

// The position gives the code: the first row becomes supplier 1. A row added here raises the upper
// bound of the later supplier draws.
const Fournisseur kFournisseurs[] = {
    {"BENALI AHMED", "ETS BENALI ET FILS", "ALIMENTATION GENERALE", "12 RUE LARBI BEN MHIDI",
     "BLIDA", "001"},
    {"HADJ SAID KARIM", "SARL EL BARAKA", "PRODUITS LAITIERS", "CITE 500 LOGTS BT 4", "BOUFARIK",
     "004"},
    {"MEZIANE FARID", "BOUCHERIE MEZIANE", "VIANDES ET VOLAILLES", "MARCHE COUVERT N 17", "BLIDA",
     "003"},
    {"KACI NADIA", "EURL FRUITS DU TELL", "FRUITS ET LEGUMES", "ROUTE DE MEDEA KM 3",
     "OUED EL ALLEUG", "003"},
    {"BOUDIAF SALIM", "BOULANGERIE EL AMEL", "PAIN ET PATISSERIE", "45 BD DE L'ALN", "BLIDA",
     "005"},
    {"TOUATI MOURAD", "SARL TOUATI DISTRIBUTION", "EPICERIE EN GROS", "ZONE D'ACTIVITES LOT 22",
     "BENI MERED", "002"},
    {"CHERIF YACINE", "POISSONNERIE DU PORT", "POISSONS", "PORT DE PECHE HANGAR 3", "BOU HAROUN",
     "007"},
    {"AMRANI LEILA", "EURL AMRANI CONSERVES", "CONSERVES ET EPICES", "8 RUE DES FRERES BOUADOU",
     "MOUZAIA", "001"},
};

const char* const kPetitDejeuner[] = {"CAFE AU LAIT, PAIN, BEURRE, CONFITURE",
                                      "LAIT CHOCOLATE, PAIN, FROMAGE", "THE, PAIN, MIEL, BEURRE",
                                      "CAFE AU LAIT, PAIN, OEUF DUR", "LAIT, BISCUITS, CONFITURE"};
const char* const kDejeuner[] = {"SALADE VARIEE, LENTILLES A LA VIANDE, ORANGE",
                                 "CHORBA, POULET ROTI, FRITES, YAOURT",
                                 "CAROTTES RAPEES, COUSCOUS AUX LEGUMES ET VIANDE, POMME",
                                 "SOUPE DE LEGUMES, SPAGHETTI BOLOGNAISE, BANANE",
                                 "SALADE DE TOMATES, HARICOTS BLANCS, FLAN",
                                 "LOUBIA, POISSON FRIT, RIZ, ORANGE",
                                 "CHORBA FRIK, TADJINE DE POULET AUX OLIVES, YAOURT"};
const char* const kGouter[] = {"LAIT, GATEAU SEC", "JUS DE FRUITS, BISCUITS", "YAOURT, PAIN",
                               "THE, DATTES"};
const char* const kDiner[] = {
    "SOUPE, OMELETTE, PAIN, POMME",         "HARIRA, RIZ AU POULET, ORANGE",
    "CHORBA, MACARONIS A LA SAUCE, YAOURT", "SALADE, POMMES DE TERRE SAUTEES, VIANDE HACHEE",
    "VERMICELLE AU LAIT, PAIN, FROMAGE",    "POIS CHICHES EN SAUCE, OEUFS, BANANE"};
const char* const kHospitalises[] = {"BELKACEM MOHAMED", "OUALI FATIMA",      "SAIDI RACHID",
                                     "HAMIDI NACERA",    "BOUZID ABDELKADER", "DJEBBAR HOURIA",
                                     "LARBI MUSTAPHA",   "MANSOURI SAMIA"};

// A foodstuff as the generator tracks it through the year. stock equals the sum of the quantities
// in niveaux: entrer() raises both, and an exit in mouvements() lowers both by the same amount.
// That equality lets an exit rely, from stock alone, on some level still holding goods.
struct Article {
    int code = 0;
    double pu = 0;
    // The price the year starts from: entries wander around it, never far.
    double base = 0;
    qint64 stock = 0; // hundredths
    int fournisseur = 1;
    // What the store holds, oldest first: (unit price in centimes, hundredths).
    QVector<QPair<qint64, qint64>> niveaux;

    // Prices are compared in whole centimes, so equal prices meet despite floating-point noise:
    // 12.13 becomes 1213. A quantity at a price already listed joins that level and keeps its rank
    // in the queue, even when the level had been emptied; a new price goes last.
    void entrer(double prix, qint64 q) {
        const qint64 centimes = qRound64(prix * 100);
        stock += q;
        for (auto& n : niveaux) {
            if (n.first == centimes) {
                n.second += q;
                return;
            }
        }
        niveaux.append({centimes, q});
    }
};

// Fills an open database made from the template. It neither starts nor commits a transaction: the
// caller does both, around run().
class Generateur {
public:
    Generateur(TDatabase& db, const ParametresDemo& p) : m_db(db), m_p(p), m_tirage(p.graine) {}

    // The order matters: preparer() sets the regime and loads the list, fournisseurs() sets the
    // count that articles() and mouvements() draw from, and factures() reads the months that
    // mouvements() notes.
    void run() {
        preparer();
        fournisseurs();
        articles();
        mouvements();
        menus();
        factures();
    }

private:
    void executer(const QString& sql, const QVariantList& valeurs = {}) {
        SqliteStatement st = m_db.Preparer(sql);
        // SQLite numbers parameters from 1, hence i + 1. The statement must return no rows:
        // SQLITE_ROW would count as a failure below.
        for (int i = 0; i < valeurs.size(); ++i) {
            LierValeur(st.get(), i + 1, valeurs[i]);
        }
        if (sqlite3_step(st.get()) != SQLITE_DONE) {
            m_db.Erreur();
        }
    }

    // One prepared insert reused for many rows.
    class Insertion {
    public:
        Insertion(TDatabase& db, const QString& sql) : m_db(db), m_st(db.Preparer(sql)) {}
        void operator()(const QVariantList& valeurs) {
            // A statement that has been stepped must be reset before it takes new values. The
            // reset keeps the old bindings, so each call has to pass the full list: a shorter one
            // would repeat the previous row's last values.
            sqlite3_reset(m_st.get());
            for (int i = 0; i < valeurs.size(); ++i) {
                LierValeur(m_st.get(), i + 1, valeurs[i]);
            }
            if (sqlite3_step(m_st.get()) != SQLITE_DONE) {
                m_db.Erreur();
            }
        }

    private:
        TDatabase& m_db;
        SqliteStatement m_st;
    };

    void preparer() {
        const QString n = QString::number(m_p.organisme);
        // Checked first because the code becomes part of two table names below, and a table name
        // cannot be a bound parameter.
        SqliteStatement st =
            m_db.Preparer(QStringLiteral("select count(*) from organismes where organisme=") + n);
        if (sqlite3_step(st.get()) != SQLITE_ROW || sqlite3_column_int(st.get(), 0) != 1) {
            throw EDatabaseError(
                QStringLiteral("unknown organisation code %1 in the template").arg(n));
        }
        st.reset();
        executer(QStringLiteral("delete from articles"));
        // select * pairs columns by position, so the organisation's table must have the columns of
        // articles in the same order. The same holds for categories below.
        executer(QStringLiteral("insert into articles select * from articles_organisme_") + n +
                 QStringLiteral(" order by code_art"));
        executer(QStringLiteral("delete from categories"));
        executer(QStringLiteral("insert into categories select * from categories_organisme_") + n +
                 QStringLiteral(" order by code_categ"));
        executer(QStringLiteral("delete from options"));
        // Read later by natureSortie() and menus(): with 1, exits take a single nature and only
        // lunch is served.
        m_regime = m_p.organisme == 1 ? 1 : 2;
        executer(QStringLiteral("insert into options values (?, ?, 'FR', 'BLIDA', ?)"),
                 {m_p.organisme, m_p.annee, m_regime});
    }

    void fournisseurs() {
        Insertion ins(m_db,
                      QStringLiteral("insert into fournisseur (code_four, groupe, nom_prenom, "
                                     "daten, villen, adresse, c_postal, ville, tel, fax, n_regc, "
                                     "codefisc, n_impot, rsociale, specialite, centre, "
                                     "code_banque, code_agence, num_compte, cle_controle, "
                                     "pi_nature, pi_numero, pi_dlv_le, pi_dlv_a, montant_max) "
                                     "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
        int code = 0;
        for (const Fournisseur& f : kFournisseurs) {
            ++code;
            // 100 to 999 times 100, plus 0 to 99, gives five digits: 123 and 7 make 12307. Branch
            // and account stay texts, since an account may begin with zeros, and CleRIB gets the
            // same texts that the row stores.
            const QString agence = QStringLiteral("%1").arg(
                m_tirage.entre(100, 999) * 100 + m_tirage.entre(0, 99), 5, 10, QLatin1Char('0'));
            QString compte;
            for (int i = 0; i < 10; ++i) {
                compte += QChar(u'0' + m_tirage.entre(0, 9));
            }
            const QString tel = QStringLiteral("025 %1 %2 %3")
                                    .arg(m_tirage.entre(10, 99))
                                    .arg(m_tirage.entre(10, 99))
                                    .arg(m_tirage.entre(10, 99));
            // Drawn days stop at 28 so that they exist in every month, February included.
            ins({code,
                 QStringLiteral("A"),
                 QString::fromLatin1(f.nom),
                 QDate(m_tirage.entre(1955, 1985), m_tirage.entre(1, 12), m_tirage.entre(1, 28)),
                 QString::fromLatin1(f.ville),
                 QString::fromLatin1(f.adresse),
                 QStringLiteral("09%1").arg(m_tirage.entre(0, 999), 3, 10, QLatin1Char('0')),
                 QString::fromLatin1(f.ville),
                 tel,
                 tel,
                 QStringLiteral("09/00-%1 B 0%2")
                     .arg(m_tirage.entre(1000000, 9999999))
                     .arg(m_tirage.entre(1, 9)),
                 QStringLiteral("%1").arg(m_tirage.entre(100000000, 999999999)),
                 QStringLiteral("0943%1").arg(m_tirage.entre(1000000, 9999999)),
                 QString::fromLatin1(f.rsociale),
                 QString::fromLatin1(f.specialite),
                 QStringLiteral("BLIDA"),
                 QString::fromLatin1(f.banque),
                 agence,
                 compte,
                 CleRIB(QString::fromLatin1(f.banque), agence, compte),
                 QStringLiteral("CARTE D'IDENTITE"),
                 QString::number(m_tirage.entre(100000, 999999)),
                 QDate(m_tirage.entre(2000, 2008), m_tirage.entre(1, 12), m_tirage.entre(1, 28)),
                 QString::fromLatin1(f.ville),
                 double(m_tirage.entre(5, 50) * 100000)});
        }
        // From here on a supplier is drawn between 1 and this count; left at 0, the range would be
        // empty.
        m_nbFournisseurs = code;
    }

    void articles() {
        // Cutting by code, then numbering added foodstuffs from the count of those kept, supposes
        // that the list's codes run from 1 without gaps.
        if (m_p.articles > 0) {
            executer(QStringLiteral("delete from articles where code_art > ?"), {m_p.articles});
        }
        SqliteStatement st = m_db.Preparer(
            QStringLiteral("select code_art, pu, designation from articles order by code_art"));
        QStringList designations;
        while (sqlite3_step(st.get()) == SQLITE_ROW) {
            Article a;
            a.code = sqlite3_column_int(st.get(), 0);
            a.pu = sqlite3_column_double(st.get(), 1);
            m_articles.append(a);
            // Copied at once because SQLite's text pointer lasts only until the next step. The
            // list stays parallel to m_articles: the same index means the same foodstuff.
            designations.append(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 2))));
        }
        st.reset();
        // conditionnements() takes a remainder by the number of foodstuffs, so an empty list
        // cannot be extended. With 0 asked, an empty list passes and mouvements() writes nothing.
        if (m_articles.isEmpty() && m_p.articles > 0) {
            throw EDatabaseError(QStringLiteral("the organisation has no foodstuffs"));
        }
        // Done before the loop so that the added foodstuffs also get a supplier and an opening
        // stock: they are inserted with zeros in those columns.
        conditionnements(designations);
        Insertion maj(m_db, QStringLiteral("update articles set code_four=?, qt31dec=?, "
                                           "pu31dec=?, val31dec=?, pu=? where code_art=?"));
        for (Article& a : m_articles) {
            // base stays at the list price while pu drifts with the entries. The opening stock, 5
            // to 120 whole units at 90 to 100 % of that price, becomes the first level, so the
            // first exits draw on it.
            a.base = a.pu;
            a.fournisseur = m_tirage.entre(1, m_nbFournisseurs);
            const double pu31 = prix(a.pu, 90, 100);
            a.entrer(pu31, qint64(m_tirage.entre(5, 120)) * 100);
            maj({a.fournisseur, a.stock / 100.0, pu31, a.stock / 100.0 * pu31, a.pu, a.code});
        }
    }

    // A large store keeps the same foodstuffs in several packagings and qualities: beyond the
    // organisation's list, foodstuffs are its own ones in another packaging, at another price.
    void conditionnements(const QStringList& designations) {
        static const char* const kVariantes[] = {"EN VRAC",      "SAC 25 KG",    "SAC 50 KG",
                                                 "CARTON",       "BOITE 1 KG",   "BOITE 5 KG",
                                                 "BIDON 5 L",    "SACHET 500 G", "LOT DE 10",
                                                 "QUALITE SUP.", "IMPORT",       "PRODUIT LOCAL"};
        const int base = int(m_articles.size());
        if (m_p.articles <= base) {
            return;
        }
        Insertion ins(m_db, QStringLiteral("insert into articles (code_art, designation, pu, "
                                           "code_four, qt31dec, pu31dec, val31dec) "
                                           "values (?, ?, ?, 0, 0, 0, 0)"));
        const int variantes = int(std::size(kVariantes));
        for (int code = base + 1; code <= m_p.articles; ++code) {
            // Walks the original list again and again, one packaging per pass. With 100 originals,
            // code 101 gives i = 0 and tour = 0 (first foodstuff, first packaging), and code 205
            // gives i = 4 and tour = 1.
            const int i = (code - 1) % base;
            const int tour = (code - 1) / base - 1;
            QString nom = designations[i] + u' ' + QLatin1String(kVariantes[tour % variantes]);
            // Once the 12 packagings are used up they start again with a number: tour 12 is the
            // first packaging followed by 2.
            if (tour >= variantes) {
                nom += QStringLiteral(" %1").arg(tour / variantes + 1);
            }
            Article a;
            a.code = code;
            a.pu = prix(m_articles[i].pu, 80, 130);
            ins({code, nom.left(50), a.pu});
            m_articles.append(a);
        }
    }

    // A price within [bas%, haut%] of `pu`, to the centime.
    double prix(double pu, int bas, int haut) {
        // Adding 0.5 before the cut to an integer rounds to the nearest centime: 12.50 at 97 % is
        // 1212.5 centimes, which gives 1213, so 12.13. The result is at least one centime, even
        // for a price of 0.
        const qint64 centimes = qint64(pu * 100 * m_tirage.entre(bas, haut) / 100.0 + 0.5);
        return qMax<qint64>(centimes, 1) / 100.0;
    }

    // The next entry's price: a step of at most 3 % either way, leaning back once it is 12 %
    // away from the foodstuff's own price and never beyond 80-125 % of it, so that a year of any
    // length keeps prices a storekeeper would recognise.
    double marche(const Article& a) {
        // With a base of 10.00 and a price of 11.30 the ratio is 1.13, so the draw runs from 95 to
        // 103 %; 103 % gives 11.64, within the bounds 8.00 and 12.50. A base of 0 counts as a
        // ratio of 1, and both bounds are then 0.01.
        const double ecart = a.base > 0 ? a.pu / a.base : 1.0;
        const int bas = ecart > 1.12 ? 95 : 97;
        const int haut = ecart < 0.88 ? 105 : 103;
        const double p = prix(a.pu, bas, haut);
        const double plancher = qMax<qint64>(qRound64(a.base * 80), 1) / 100.0;
        const double plafond = qMax<qint64>(qRound64(a.base * 125), 1) / 100.0;
        return qBound(plancher, p, plafond);
    }

    // Every day of the year except Fridays. Movements, menus and headcounts all use this list, so
    // they fall on the same days.
    QVector<QDate> joursOuvres() const {
        QVector<QDate> jours;
        for (QDate d(m_p.annee, 1, 1); d.year() == m_p.annee; d = d.addDays(1)) {
            if (d.dayOfWeek() != Qt::Friday) {
                jours.append(d);
            }
        }
        return jours;
    }

    int natureSortie() {
        if (m_regime == 1) {
            return 22;
        }
        // Out of ten draws, two give 21, four give 22, one gives 23 and three give 24.
        const int r = m_tirage.entre(1, 10);
        return r <= 2 ? 21 : r <= 6 ? 22 : r <= 7 ? 23 : 24;
    }

    void mouvements() {
        Insertion ins(m_db, QStringLiteral("insert into stock (num_mvt, code_art, nat_op, "
                                           "date_op, quantite, pu, code_four, num_bc, date_bc, "
                                           "num_bl, date_bl, obs) values "
                                           "(?,?,?,?,?,?,?,?,?,?,?,?)"));
        const QVector<QDate> jours = joursOuvres();
        const qint64 total = qMax(0, m_p.mouvements);
        int numero = 0;
        int bon = 0;
        for (int i = 0; i < jours.size() && !m_articles.isEmpty(); ++i) {
            // Spreads the total evenly without losing the remainders: each day gets the difference
            // of two running shares, and these add up to the total. 10 movements over 4 days give
            // 2, 3, 2 and 3.
            const qint64 n = (i + 1) * total / jours.size() - i * total / jours.size();
            const QDate jour = jours[i];
            for (qint64 k = 0; k < n; ++k) {
                Article& a = m_articles[m_tirage.entre(0, int(m_articles.size()) - 1)];
                ++numero;
                // Below two units an entry is forced, so an exit finds at least 200 hundredths in
                // the store. Otherwise one movement in five, on average, is an entry; the draw is
                // skipped when the entry is forced.
                const bool entree = a.stock < 200 || m_tirage.chance(20);
                if (entree) {
                    const qint64 q =
                        qint64(m_tirage.entre(10, 80)) * 100 + m_tirage.entre(0, 1) * 50;
                    const int four =
                        m_tirage.chance(80) ? a.fournisseur : m_tirage.entre(1, m_nbFournisseurs);
                    a.pu = marche(a);
                    a.entrer(a.pu, q);
                    ++bon;
                    // The order date is one to six days before the delivery, but stays inside the
                    // year for deliveries in its first days.
                    const QDate commande =
                        qMax(jour.addDays(-m_tirage.entre(1, 6)), QDate(m_p.annee, 1, 1));
                    // Noted for the supplier actually drawn, which may differ from the foodstuff's
                    // usual one: factures() invoices from these months.
                    m_entreesFournisseur[four].insert(jour.month());
                    ins({numero, a.code, 10, jour, q / 100.0, a.pu, four, bon, commande, bon, jour,
                         QStringLiteral("BL N° %1").arg(bon)});
                } else {
                    // As a storekeeper does: from the oldest price level still in the store,
                    // never more than it holds, at its own price.
                    while (a.niveaux.front().second == 0) {
                        a.niveaux.removeFirst();
                    }
                    auto& niveau = a.niveaux.front();
                    // Capped at the level so that one row carries one price: a draw of 900 on a
                    // level of 300 takes out 3.00 units, and the next level waits for a later
                    // exit.
                    const qint64 q = qMin<qint64>(niveau.second, qint64(m_tirage.entre(50, 1500)));
                    niveau.second -= q;
                    a.stock -= q;
                    ins({numero, a.code, natureSortie(), jour, q / 100.0, niveau.first / 100.0,
                         a.fournisseur, 0, jour, 0, jour, QString()});
                }
            }
        }
    }

    void menus() {
        Insertion menu(m_db, QStringLiteral("insert into menu_menu values (?,?,?,?,?)"));
        Insertion effectif(m_db, QStringLiteral("insert into menu_effect values (?,?,?,?,?,?)"));
        Insertion liste(m_db, QStringLiteral("insert into menu_liste values (?,?,?,?,?,?,?,?)"));
        // Typical headcounts of categories 1..7 (6 comes from the list of the day).
        const int base[] = {0, 120, 180, 25, 10, 18, 0, 2};
        for (const QDate& jour : joursOuvres()) {
            // The four meals are breakfast, lunch, snack and dinner, indexes 0 to 3 in the arrays
            // below. In this regime only index 1 is filled.
            const bool demiPension = m_regime == 1;
            menu({jour,
                  demiPension ? QString() : QString::fromLatin1(m_tirage.parmi(kPetitDejeuner)),
                  QString::fromLatin1(m_tirage.parmi(kDejeuner)),
                  demiPension ? QString() : QString::fromLatin1(m_tirage.parmi(kGouter)),
                  demiPension ? QString() : QString::fromLatin1(m_tirage.parmi(kDiner))});
            // Counts the listed people present at each meal. Category 6 takes its headcount from
            // here, so menu_effect agrees with the rows of menu_liste for the day.
            int liste6[4] = {0, 0, 0, 0};
            const int hospitalises = m_tirage.entre(0, 3);
            for (int h = 1; h <= hospitalises; ++h) {
                int m[4];
                for (int r = 0; r < 4; ++r) {
                    m[r] = (demiPension && r != 1) ? 0 : (m_tirage.chance(80) ? 1 : 0);
                    liste6[r] += m[r];
                }
                liste({jour, 6, h, QString::fromLatin1(m_tirage.parmi(kHospitalises)), m[0], m[1],
                       m[2], m[3]});
            }
            for (int c = 1; c <= 7; ++c) {
                int m[4];
                for (int r = 0; r < 4; ++r) {
                    // Varies by a tenth of the base in whole persons: 120 gives 108 to 132, 25
                    // gives 23 to 27, and 2 stays 2. The draw is made even when the meal is not
                    // served.
                    const int n = base[c] + m_tirage.entre(-base[c] / 10, base[c] / 10);
                    // Half-board and day pupils eat lunch only.
                    const bool repas = r == 1 || (!demiPension && c != 2);
                    m[r] = c == 6 ? liste6[r] : (repas ? n : 0);
                }
                effectif({jour, c, m[0], m[1], m[2], m[3]});
            }
        }
    }

    void factures() {
        Insertion ins(m_db, QStringLiteral("insert into factures values (?,?,?,?,?,?)"));
        // Runs after mouvements(). A supplier is in the map only if it delivered, so its set holds
        // at least one month.
        for (auto it = m_entreesFournisseur.cbegin(); it != m_entreesFournisseur.cend(); ++it) {
            QList<int> mois(it->cbegin(), it->cend());
            // QSet has no order, and both the numbering and the removal of the last month need
            // one. Months 3, 1 and 2 give invoice 1 for January and 2 for February; a supplier
            // with a single month gets none.
            std::sort(mois.begin(), mois.end());
            // The last month stays to be invoiced.
            mois.removeLast();
            int numero = 0;
            for (int m : mois) {
                const QDate du(m_p.annee, m, 1);
                const QDate au = DernierJourMois(du);
                const QString obs = QStringLiteral("Facture du %1 au %2")
                                        .arg(du.toString(QStringLiteral("dd/MM/yyyy")),
                                             au.toString(QStringLiteral("dd/MM/yyyy")));
                // Numbers restart at 1 for each supplier. The invoice is dated three days after
                // the month it covers: January's is dated 3 February.
                ins({it.key(), ++numero, qMin(au.addDays(3), QDate(m_p.annee, 12, 31)), du, au,
                     obs});
            }
        }
    }

    TDatabase& m_db;
    ParametresDemo m_p;
    Tirage m_tirage;
    int m_regime = 2;
    int m_nbFournisseurs = 0;
    QVector<Article> m_articles;
    // Supplier code to the months in which it delivered, filled by mouvements() and read by
    // factures().
    QMap<int, QSet<int>> m_entreesFournisseur;
};

} // namespace

// Errors come back as text, but only EDatabaseError is caught around the generation: another
// exception would pass through to the caller.
QString CreerDossierDemo(const QString& chemin, const ParametresDemo& p, const QString& modele) {
    if (!QFile::exists(modele)) {
        return QStringLiteral("template not found: %1").arg(modele);
    }
    if (p.annee < 1900 || p.annee > 9999 || p.mouvements < 0 || p.articles < 0) {
        return QStringLiteral("invalid parameters");
    }
    // Written beside the target and renamed over it when whole: a failure leaves the old file.
    const QString temp = NomVoisin(chemin, QStringLiteral(".demo"));
    // Removes the temporary file and the rollback journal SQLite may have left beside it. Also
    // called before the copy, to clear what an interrupted run left behind.
    const auto nettoyer = [&temp] {
        QFile::remove(temp);
        QFile::remove(temp + QStringLiteral("-journal"));
    };
    nettoyer();
    if (!CopierFichier(modele, temp)) {
        // Saved before the clean-up, whose file removals may change errno.
        const int e = errno;
        nettoyer();
        return QStringLiteral("cannot write %1: %2")
            .arg(chemin, CauseAnglaise(CauseDeErrno(e), chemin));
    }
    // A copy that came out read-only could not be filled, so the owner gets write permission.
    QFile::setPermissions(temp, QFile::permissions(temp) | QFile::WriteOwner);
    QString erreur;
    {
        // The connection lives in this block only, so it is gone before the file is synced and
        // renamed.
        TDatabase db;
        db.SetDatabaseName(temp);
        try {
            db.Open();
            db.StartTransaction();
            // The generator is a temporary: it is destroyed at the end of this statement, before
            // the commit.
            Generateur(db, p).run();
            db.Commit();
        } catch (const EDatabaseError& e) {
            erreur = QStringLiteral("cannot write %1: %2")
                         .arg(chemin, CauseAnglaise(e.Cause(), chemin, e.Message()));
        }
    }
    if (erreur.isEmpty()) {
        QFile f(temp);
        // The data must reach the disk before the rename; otherwise a power cut could leave the
        // target's name on an incomplete file.
        const bool synchronise = f.open(QIODevice::ReadWrite) && ::fsync(f.handle()) == 0;
        f.close();
        // SQLite finds a journal by the database's file name, so one left from the old file could
        // be taken for the new file's. Hence this call before the rename.
        EcarterJournaux(chemin);
        if (!synchronise || std::rename(QFile::encodeName(temp).constData(),
                                        QFile::encodeName(chemin).constData()) != 0) {
            erreur = QStringLiteral("cannot write %1: %2")
                         .arg(chemin, CauseAnglaise(CauseDeErrno(errno), chemin));
        }
    }
    if (!erreur.isEmpty()) {
        nettoyer();
    }
    return erreur;
}
