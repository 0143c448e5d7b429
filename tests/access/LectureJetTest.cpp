// The Access reader on the committed fixtures: tables, names without regard to case, and every
// Access type carried as the user typed it.

#include "JetCommun.h"
#include "TestDirs.h"
#include "UJetLecture.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <array>
#include <numeric>

namespace {

// The rows of one table of a fixture, read whole.
QVector<TLigneJet> LireTout(TLecteurJet& l, const QString& table, const TTableJet** def) {
    // Stays empty when the table is absent, and *def is then left as it was. Callers check the
    // number of rows before they index the result or use the definition.
    QVector<TLigneJet> lignes;
    const TTableJet* t = l.Table(table);
    EXPECT_NE(t, nullptr) << table.toStdString();
    if (!t) {
        return lignes;
    }
    *def = t;
    QString raison;
    // The callback copies each row, since the reference it receives belongs to the reader. A read
    // that fails is recorded as a test failure without stopping, so the rows gathered before it
    // are still returned.
    EXPECT_TRUE(l.Lire(
        *t,
        [&](const TLigneJet& v) {
            lignes << v;
            return true;
        },
        raison))
        << raison.toStdString();
    return lignes;
}

// The current layout in both Access formats. Access 97 keeps texts in the Arabic code page,
// which has no capital É: that file's article 5 is in small letters.
struct Format {
    const char* fichier;
    const char* nom;
    // What row 4 of ARTICLES holds as its designation. It has letters outside ASCII, so it must go
    // through fromUtf8, while the file names can go through fromLatin1.
    const char* lait;
};
const Format kFormats[] = {
    {"courante.mdb", "Jet 4 (Access 2000-2003)", "LAIT 100% (L'ECRÉMÉ)"},
    {"courante97.mdb", "Jet 3 (Access 97)", "LAIT 100% (L'écrémé)"},
};

// The position of a column in the definition is also the index of its value in a row. A missing
// column records a failure and gives 0, so the caller's indexing still lands inside a non-empty
// row.
int Colonne(const TTableJet& t, const QString& nom) {
    for (int i = 0; i < t.colonnes.size(); ++i) {
        if (t.colonnes[i].nom.compare(nom, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    ADD_FAILURE() << "no column " << nom.toStdString();
    return 0;
}

// The header from 0x18 on is masked with RC4 under a fixed key; masking twice unmasks.
constexpr int kMasque = 0x18;
// Number of masked bytes handled for a Jet 3 file: from 0x18 up to and including 0x95, which
// covers the code page field at 0x3c.
constexpr int kMasqueJet3 = 126;
// Works on its own copy of the bytes and returns it. The keystream starts afresh at each call and
// depends on the position, so the slice passed must begin exactly at kMasque or the result is
// noise.
QByteArray Rc4Entete(QByteArray octets) {
    const unsigned char cle[4] = {0xC7, 0xDA, 0x39, 0x6B};
    std::array<unsigned char, 256> s{};
    // RC4 starts from the identity permutation 0 to 255; the loop below then shuffles it with the
    // key, which repeats every 4 bytes.
    std::iota(s.begin(), s.end(), 0);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[size_t(i)] + cle[i % 4]) & 0xff;
        std::swap(s[size_t(i)], s[size_t(j)]);
    }
    for (int n = 0, i = 0, j = 0; n < octets.size(); ++n) {
        i = (i + 1) & 0xff;
        j = (j + s[size_t(i)]) & 0xff;
        std::swap(s[size_t(i)], s[size_t(j)]);
        // XOR with the keystream is its own inverse, which is why the same function serves for
        // reading the header and for writing it back.
        octets[n] = char(octets[n] ^ s[size_t((s[size_t(i)] + s[size_t(j)]) & 0xff)]);
    }
    return octets;
}

} // namespace

// A file that exists without being an Access one must give Autre, distinct from the answers for a
// folder and for a path where nothing exists.
TEST(LectureJet, RecognisesWhatAFileIs) {
    EXPECT_EQ(GenreFichier(Fixture(QStringLiteral("courante.mdb"))), TGenreFichier::Jet);
    EXPECT_EQ(GenreFichier(Fixture(QStringLiteral("sources/courante.sql"))), TGenreFichier::Autre);
    EXPECT_EQ(GenreFichier(Fixture(QStringLiteral("sources"))), TGenreFichier::Dossier);
    EXPECT_EQ(GenreFichier(Fixture(QStringLiteral("absent.mdb"))), TGenreFichier::Absent);
}

TEST(LectureJet, ListsTheTablesAndMatchesNamesWithoutCase) {
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.fichier);
        TLecteurJet l;
        QString raison;
        ASSERT_TRUE(l.Ouvrir(Fixture(QString::fromLatin1(f.fichier)), raison))
            << raison.toStdString();
        EXPECT_EQ(l.Format(), QString::fromUtf8(f.nom));
        QStringList noms;
        for (const TTableJet& t : l.Tables()) {
            noms << t.nom;
        }
        // Joining the names checks their order as well as their presence, and both formats must
        // give the same list. The system tables that a Jet file also holds must not appear in it.
        EXPECT_EQ(noms.join(u','),
                  QStringLiteral("Articles,STOCK,fournisseur,FACTURES,etat_mensuel,categories,"
                                 "menu_menu,menu_effect,menu_liste,menu_liste_defaut,options,"
                                 "organismes,users,version,CAISSE"));
        // Lookup ignores case, but the definition found keeps the name as the file spells it:
        // "ARTICLES" finds "Articles". The assertion comes first because the next line
        // dereferences the result.
        ASSERT_NE(l.Table(QStringLiteral("ARTICLES")), nullptr);
        EXPECT_EQ(l.Table(QStringLiteral("ARTICLES"))->nom, QStringLiteral("Articles"));
        EXPECT_EQ(l.Table(QStringLiteral("stock"))->lignes, 9);
        // A name that no table bears gives null, not the nearest match such as menu_menu.
        EXPECT_EQ(l.Table(QStringLiteral("MENUS")), nullptr);
    }
}

TEST(LectureJet, CarriesEveryTypeExactly) {
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.fichier);
        TLecteurJet l;
        QString raison;
        ASSERT_TRUE(l.Ouvrir(Fixture(QString::fromLatin1(f.fichier)), raison));
        // One expected cell. `ligne` counts from 0 in stored order, and the type held by `attendu`
        // is part of what is expected, not only its value.
        struct Cas {
            const char* table;
            const char* colonne;
            int ligne;
            QVariant attendu;
        };
        // A variant without a value stands for NULL. It is kept apart from an empty text:
        // STOCK.OBS is "" in row 1 and NULL in row 2.
        const QVariant nul;
        // Dates are expected as ISO text, while a text that looks like a date, "12/05/2009", must
        // stay untouched. Currency is stored as a 64-bit integer counting ten-thousandths, so
        // -0.0001 is the raw value -1 and 92233720368.5477 needs more than 32 bits. A byte of 255
        // must not turn negative, and yes/no values arrive as the integers 1 and 0.
        const Cas cas[] = {
            {"ARTICLES", "DESIGNATION", 3, QStringLiteral("زيت الزيتون")},
            {"ARTICLES", "DESIGNATION", 2, QStringLiteral("HUILE \"ELIO\" 5L")},
            {"ARTICLES", "DESIGNATION", 4, QString::fromUtf8(f.lait)},
            {"ARTICLES", "PU", 4, 0.3333333333333333},
            {"ARTICLES", "QT31DEC", 4, nul},
            {"ARTICLES", "CODE_ART", 4, qint64(5)},
            {"STOCK", "NAT_OP", 3, qint64(21)},
            {"STOCK", "DATE_OP", 0, QStringLiteral("2009-01-04")},
            {"STOCK", "DATE_OP", 8, QStringLiteral("2009-12-31")},
            {"STOCK", "QUANTITE", 4, 2.125},
            {"STOCK", "OBS", 1, QStringLiteral("")},
            {"STOCK", "OBS", 2, nul},
            {"STOCK", "OBS", 3, QStringLiteral("L'AID 100%")},
            {"STOCK", "OBS", 4, QStringLiteral("12/05/2009")},
            {"STOCK", "OBS", 5, QStringLiteral("عشاء")},
            {"fournisseur", "daten", 0, QStringLiteral("1970-06-15")},
            {"fournisseur", "daten", 1, nul},
            {"fournisseur", "montant_max", 0, 150000.75},
            {"fournisseur", "rsociale", 1, QStringLiteral("حميدي")},
            {"categories", "lib_ar", 1, QStringLiteral("نصف داخليين")},
            {"CAISSE", "MONTANT", 0, 1234.5678},
            {"CAISSE", "MONTANT", 1, -0.0001},
            {"CAISSE", "MONTANT", 2, 92233720368.5477},
            {"CAISSE", "TAUX", 1, 0.25},
            {"CAISSE", "TAUX", 2, nul},
            {"CAISSE", "RANG", 1, qint64(255)},
            {"CAISSE", "REGLE", 0, qint64(1)},
            {"CAISSE", "REGLE", 1, qint64(0)},
            {"CAISSE", "JOUR", 1, QStringLiteral("2009-02-28")},
            {"CAISSE", "NOTE", 0, QStringLiteral("Première note: « guillemets » et 'apostrophes'")},
            {"CAISSE", "NOTE", 1, QStringLiteral("ملاحظة طويلة")},
            {"CAISSE", "NOTE", 2, nul},
            {"CAISSE", "LIBELLE", 1, QStringLiteral("")},
        };
        for (const Cas& c : cas) {
            SCOPED_TRACE(std::string(c.table) + "." + c.colonne + " row " +
                         std::to_string(c.ligne));
            const TTableJet* def = nullptr;
            const QVector<TLigneJet> lignes = LireTout(l, QString::fromLatin1(c.table), &def);
            // Stops here if the table is shorter than expected, since the next line indexes the
            // row directly.
            ASSERT_GT(lignes.size(), c.ligne);
            const QVariant v = lignes[c.ligne][Colonne(*def, QString::fromLatin1(c.colonne))];
            EXPECT_EQ(v.isNull(), c.attendu.isNull());
            if (!c.attendu.isNull()) {
                // The type is checked separately because QVariant equality converts between
                // numeric types: an integer 1 would equal a double 1.0 and hide a column carried
                // with the wrong type.
                EXPECT_EQ(v.typeId(), c.attendu.typeId()) << v.typeName();
                EXPECT_EQ(v, c.attendu) << v.toString().toStdString();
            }
        }
    }
}

TEST(LectureJet, DeclaresTheAccessTypesOfTheColumns) {
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.fichier);
        TLecteurJet l;
        QString raison;
        ASSERT_TRUE(l.Ouvrir(Fixture(QString::fromLatin1(f.fichier)), raison));
        QStringList types;
        for (const TColonneJet& c : l.Table(QStringLiteral("CAISSE"))->colonnes) {
            types << c.nom + u' ' + c.typeDeclare;
        }
        // Only the sized text type shows its length, as in TEXT(20); LONGTEXT has none. The
        // columns must come in the order of the definition.
        EXPECT_EQ(types.join(u','),
                  QStringLiteral("NUMERO INTEGER,JOUR DATE,MONTANT CURRENCY,TAUX SINGLE,RANG BYTE,"
                                 "REGLE YESNO,NOTE LONGTEXT,LIBELLE TEXT(20)"));
        EXPECT_EQ(l.Table(QStringLiteral("STOCK"))->colonnes[2].typeDeclare,
                  QStringLiteral("SMALLINT"));
    }
}

TEST(LectureJet, ReadsAccess97TextsInTheArabicCodePageWhateverTheFileDeclares) {
    // The same file declaring the Western code page (1252) in its header.
    QByteArray jet = qtest::fileBytes(Fixture(QStringLiteral("courante97.mdb")));
    QByteArray clair = Rc4Entete(jet.mid(kMasque, kMasqueJet3));
    // `clair` begins at kMasque, so the field's offset in the file, 0x3c, becomes 0x3c - 0x18 = 36
    // in the slice.
    const int pageDeCode = 0x3c - kMasque;
    // Finding 1256 here proves both the unmasking and the offset before anything is overwritten.
    ASSERT_EQ(qFromLittleEndian<quint16>(clair.constData() + pageDeCode), 1256);
    qToLittleEndian<quint16>(1252, clair.data() + pageDeCode);
    // Masks the changed header again and puts it back over the same number of bytes, so nothing
    // after it in the file moves.
    jet.replace(kMasque, kMasqueJet3, Rc4Entete(clair));
    QTemporaryDir dir;
    const QString fichier = dir.filePath(QStringLiteral("OUEST.MDB"));
    qtest::writeFile(fichier, jet);

    TLecteurJet l;
    QString raison;
    ASSERT_TRUE(l.Ouvrir(fichier, raison)) << raison.toStdString();
    const TTableJet* def = nullptr;
    const QVector<TLigneJet> categories = LireTout(l, QStringLiteral("categories"), &def);
    ASSERT_EQ(categories.size(), 3);
    // The same cell as in the test of exact types: declaring another code page must not change the
    // text that is read.
    EXPECT_EQ(categories[1][Colonne(*def, QStringLiteral("lib_ar"))].toString().toStdString(),
              "نصف داخليين");
    // `def` now points to the definition of CAISSE, as column positions hold for one table only.
    // NOTE is a LONGTEXT column, so long texts are covered too.
    const QVector<TLigneJet> caisse = LireTout(l, QStringLiteral("CAISSE"), &def);
    ASSERT_EQ(caisse.size(), 3);
    EXPECT_EQ(caisse[1][Colonne(*def, QStringLiteral("NOTE"))].toString().toStdString(),
              "ملاحظة طويلة");
}

TEST(LectureJet, AValueOffsetOutsideItsPageIsDamageNotARead) {
    // One byte of a row's offset table changed (found by fuzzing): a value then seems to start
    // thousands of bytes past its page. The reader must say the table is damaged without ever
    // reaching past the page (a sanitizer build stops on the old code).
    QByteArray jet = qtest::fileBytes(Fixture(QStringLiteral("v20090606.mdb")));
    // The offset holds for this exact fixture. If the file were generated anew, this check would
    // fail instead of letting the test change some unrelated byte.
    ASSERT_EQ(jet.at(159587), 0);
    jet[159587] = 0x20;
    QTemporaryDir dir;
    const QString fichier = dir.filePath(QStringLiteral("ABIME.MDB"));
    qtest::writeFile(fichier, jet);

    TLecteurJet l;
    QString raison;
    // Opening must still succeed: the damage lies in a row and shows only when that row is read.
    ASSERT_TRUE(l.Ouvrir(fichier, raison)) << raison.toStdString();
    QStringList abimees;
    for (const TTableJet& t : l.Tables()) {
        QString pourquoi;
        // Every table is read to its end. A table that fails must give a reason that begins with
        // the damage message, and its name is kept for the count below.
        if (!l.Lire(
                t, [](const TLigneJet&) { return true; }, pourquoi)) {
            EXPECT_TRUE(pourquoi.startsWith(QStringLiteral("fichier Access endommagé")))
                << pourquoi.toStdString();
            abimees << t.nom;
        }
    }
    // Exactly one table may fail: none would mean that the damage went unnoticed, more would mean
    // that it spread to tables whose rows are intact.
    EXPECT_EQ(abimees.size(), 1) << abimees.join(u',').toStdString();
}
