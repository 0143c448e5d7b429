/*
 * Tests the cell-reference helpers and the workbook writer by saving real .xlsx files and reading
 * them back with LireClasseur, which does not go through the writer's own code. ClasseurMinimal
 * supplies the small template, and the refusal test damages copies of it part by part. The usual
 * path is open the template, choose the sheet, write, save, then inspect the saved file. The last
 * tests need no file: they run tables of formulas through the functions that shift references when
 * rows are deleted, inserted or copied.
 */
#include "LectureOffice.h"
#include "TestDirs.h"
#include "UMSExcel.h"
#include "UReferenceCellule.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A workbook whose sheet "F" has C5 a styled text, column D a default style, row 9 a row style;
// a second sheet "Autre" comes first.
QString ClasseurMinimal(const QTemporaryDir& dir) {
    const QString fichier = dir.filePath(QStringLiteral("mini.xlsx"));
    // EXPECT and not ASSERT, because googletest's ASSERT macros return without a value and cannot
    // be used in a function that returns one. A failure here is recorded and the caller then fails
    // on opening the file.
    EXPECT_TRUE(EcrireClasseur(
        fichier,
        "<cols><col min=\"4\" max=\"4\" width=\"10\" style=\"7\" customWidth=\"1\"/></cols>"
        "<sheetData><row r=\"5\"><c r=\"C5\" s=\"3\" t=\"inlineStr\"><is><t>modèle</t></is></c>"
        "</row><row r=\"9\" s=\"5\" customFormat=\"1\"/></sheetData>"));
    return fichier;
}

struct CasCellule {
    const char* reference;
    int decalage;
    const char* attendue; // nullptr: nothing written
};

// Writes a marker text through each reference and then collects every cell that holds it, so a
// write landing in a wrong or an additional cell fails as well as a missing one.
TEST(EcrireCellule, ReferencesLettresChiffresEtDecalage) {
    // The accepted forms cover lower case, surrounding spaces and dollar signs, with the offset
    // added to the row: "$C$5" with 1 gives C6. Those without a row or a column, or beyond the
    // sheet, must write nothing.
    const CasCellule cas[] = {
        {"A7", 3, "A10"},
        {"ab12", 0, "AB12"},
        {" b7 ", 0, "B7"},
        {"$C$5", 1, "C6"},
        {"Z1", 0, "Z1"},
        {"AA1", 0, "AA1"},
        {"AZ3", 0, "AZ3"},
        {"BA3", 2, "BA5"},
        {"7", 0, nullptr},
        {"", 0, nullptr},
        {"B", 0, nullptr},
        // Past the last cell of a sheet (XFD1048576) a reference names none.
        {"XFD1048576", 0, "XFD1048576"},
        {"XFE1", 0, nullptr},
        {"A1048577", 0, nullptr},
        {"ZZZZZZZZZZZZZZ1", 0, nullptr},
        {"A99999999999999999", 0, nullptr},
    };
    for (const CasCellule& c : cas) {
        SCOPED_TRACE(c.reference);
        // A new folder and workbook for each case, so that a marker from one cannot be found in
        // the next.
        QTemporaryDir dir;
        TMSExcel xl;
        ASSERT_TRUE(xl.OuvrirModele(ClasseurMinimal(dir)));
        ASSERT_TRUE(xl.ChoisirFeuille(QStringLiteral("F")));
        xl.EcrireCellule(QString::fromLatin1(c.reference), QStringLiteral("x"), c.decalage);
        const QString sortie = dir.filePath(QStringLiteral("sortie.xlsx"));
        ASSERT_TRUE(xl.Enregistrer(sortie));
        const TClasseurLu lu = LireClasseur(sortie, QStringLiteral("F"));
        ASSERT_TRUE(lu.ok);
        QStringList ecrites;
        for (auto it = lu.cellules.begin(); it != lu.cellules.end(); ++it) {
            if (it.value() == QStringLiteral("x")) {
                ecrites << it.key();
            }
        }
        if (c.attendue) {
            EXPECT_EQ(ecrites, QStringList{QString::fromLatin1(c.attendue)});
        } else {
            EXPECT_TRUE(ecrites.isEmpty()) << ecrites.join(QLatin1Char(',')).toStdString();
        }
    }
}

// Row and column are judged separately: "XFE7" keeps row 7 and loses only its column, and
// "B1048577" keeps column 2. The long references and 2147483648, one more than a 32-bit int holds,
// check that a large value does not wrap round into a valid one.
TEST(LireReference, AuDelaDeLaDerniereCelluleLaPartieVautZero) {
    struct Cas {
        const char* reference;
        int ligne, colonne;
    };
    const Cas cas[] = {
        {"XFD1048576", 1048576, 16384}, {"XFE7", 7, 0},        {"B1048577", 0, 2},
        {"ZZZZZZZZZZZZZZ3", 3, 0},      {"C2147483648", 0, 3}, {"AAAAAAAAAAAAAAAAAAAAAA9", 9, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.reference);
        const TCellule lue = LireReference(QString::fromLatin1(c.reference));
        EXPECT_EQ(lue.ligne, c.ligne);
        EXPECT_EQ(lue.colonne, c.colonne);
    }
}

TEST(NomColonne, AllerEtRetour) {
    // The values sit on both sides of each change in the letters: 26 and 27 are Z and AA, 52 and
    // 53 AZ and BA, 702 and 703 ZZ and AAA, and 16384 is XFD, the last column.
    for (int c : {1, 26, 27, 28, 52, 53, 702, 703, 16384}) {
        EXPECT_EQ(LireReference(NomColonne(c) + QStringLiteral("1")).colonne, c);
    }
    // The round trip alone would pass if both functions shared the same mistake, so two names are
    // fixed here.
    EXPECT_EQ(NomColonne(28), QStringLiteral("AB"));
    EXPECT_EQ(NomColonne(703), QStringLiteral("AAA"));
}

TEST(EcrireCellule, NombresTextesEtStylesDuModele) {
    QTemporaryDir dir;
    TMSExcel xl;
    ASSERT_TRUE(xl.OuvrirModele(ClasseurMinimal(dir)));
    ASSERT_TRUE(xl.ChoisirFeuille(QStringLiteral("f"))); // sheet names ignore case
    xl.EcrireCellule(QStringLiteral("C5"), 12.5);        // over the template's text
    xl.EcrireCellule(QStringLiteral("A1"), QStringLiteral("0012"));
    xl.EcrireCellule(QStringLiteral("D3"), 7);                           // column D has a style
    xl.EcrireCellule(QStringLiteral("B9"), QStringLiteral("  espacé ")); // row 9 has a style
    // Row first, then column: column 28 is AB, so this is the cell read back below as AB2.
    xl.Cellule(2, 28, QStringLiteral("é « ل »"));
    // The literal is cut after \x01 because a hex escape takes in all the hex digits that follow:
    // unbroken, "\x01b" would be the single character 1B. The control character is expected to
    // vanish while the tab stays.
    xl.Cellule(3, 1,
               QStringLiteral("a\x01"
                              "b\tc")); // a control character XML cannot hold
    const QString sortie = dir.filePath(QStringLiteral("s.xlsx"));
    ASSERT_TRUE(xl.Enregistrer(sortie));
    const TClasseurLu lu = LireClasseur(sortie, QStringLiteral("F"));
    // The template cell was an inline string, so its type has to change along with its value; had
    // inlineStr remained, LireClasseur would look for text inside the cell and not find 12.5. The
    // cell's style 3 must survive.
    EXPECT_EQ(lu.cellules.value(QStringLiteral("C5")), QStringLiteral("12.5"));
    EXPECT_EQ(lu.styles.value(QStringLiteral("C5")), QStringLiteral("3"));
    // Written as a string, so the leading zeros must remain and not be lost to a number 12.
    EXPECT_EQ(lu.cellules.value(QStringLiteral("A1")), QStringLiteral("0012"));
    // Neither D3 nor B9 exists in the template, so the new cells must take over the style of their
    // column (7) and of their row (5).
    EXPECT_EQ(lu.styles.value(QStringLiteral("D3")), QStringLiteral("7"));
    EXPECT_EQ(lu.styles.value(QStringLiteral("B9")), QStringLiteral("5"));
    EXPECT_EQ(lu.cellules.value(QStringLiteral("B9")), QStringLiteral("  espacé "));
    EXPECT_EQ(lu.cellules.value(QStringLiteral("AB2")), QStringLiteral("é « ل »"));
    EXPECT_EQ(lu.cellules.value(QStringLiteral("A3")), QStringLiteral("ab\tc"));
    // The range must cover the cells written: A1 gives the top left, AB2 the last column and B9
    // the last row.
    EXPECT_EQ(lu.dimension, QStringLiteral("A1:AB9"));
    // The other sheet is no longer the selected one.
    EXPECT_FALSE(xl.ChoisirFeuille(QStringLiteral("Absente")));
}

TEST(OuvrirModele, FichierAbsentOuPasUnClasseur) {
    QTemporaryDir dir;
    TMSExcel xl;
    EXPECT_FALSE(xl.OuvrirModele(dir.filePath(QStringLiteral("absent.xlsx"))));
    const QString texte = dir.filePath(QStringLiteral("texte.xlsx"));
    QFile f(texte);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("pas un zip");
    f.close();
    EXPECT_FALSE(xl.OuvrirModele(texte));
    // Writes without a workbook are ignored, saving has nothing to save.
    xl.EcrireCellule(QStringLiteral("A1"), 1);
    EXPECT_FALSE(xl.Enregistrer(dir.filePath(QStringLiteral("rien.xlsx"))));
}

// A template past the bounds or broken is refused with a message naming it and saying why;
// what a sheet unpacks to is bounded, whatever its directory claims.
TEST(OuvrirModele, ModeleDemesureOuAbimeNommeEtRefuse) {
    QTemporaryDir dir;
    const QString bon = ClasseurMinimal(dir);
    const QMap<QString, QByteArray> parties = LireZip(bon);
    ASSERT_FALSE(parties.isEmpty());
    // Copies the good template's parts with one change: the part `nom` gets other bytes, or is
    // left out when `oter` is true. A name that matches no part gives an unchanged copy to add to.
    auto sauf = [&](const QString& nom, const QByteArray& remplacement = QByteArray(),
                    bool oter = false) {
        QList<QPair<QString, QByteArray>> liste;
        for (auto it = parties.begin(); it != parties.end(); ++it) {
            if (it.key() != nom) {
                liste << qMakePair(it.key(), it.value());
            } else if (!oter) {
                liste << qMakePair(it.key(), remplacement);
            }
        }
        return liste;
    };
    const QString feuille = QStringLiteral("xl/worksheets/sheet1.xml");
    const qint64 max = TPaquetOOXML::kTailleMaxPartie;
    // Zeros inflate from a few kilobytes: a sheet just past the bound, and parts each within
    // it whose sum is not.
    const QByteArray bombe = parties[feuille] + QByteArray(max, ' ');
    QList<QPair<QString, QByteArray>> nombreuses = sauf(QString());
    // Adds parts one byte under the single limit until their sum passes the total. With limits of
    // 16 and 64 MiB, four parts come to 64 MiB less 4 bytes, which is still within, so the loop
    // adds a fifth.
    for (int i = 0; i * (max - 1) <= TPaquetOOXML::kTailleMaxTotale; ++i) {
        nombreuses << qMakePair(QStringLiteral("xl/media/image%1.bin").arg(i),
                                QByteArray(max - 1, 0));
    }
    QList<QPair<QString, QByteArray>> doublon = sauf(QString());
    // Works only because the parts are a list; in a map the second entry would replace the first.
    doublon << qMakePair(feuille, parties[feuille]);
    const QByteArray octetsBons = qtest::fileBytes(bon);

    // `raison` is a fragment expected in the error message, so each case must be refused for its
    // own reason and not for another one met earlier.
    const struct {
        const char* nom;
        QList<QPair<QString, QByteArray>> parties; // empty: `octets` is written as is
        QByteArray octets;
        const char* raison;
    } cas[] = {
        {"bombe", sauf(feuille, bombe), {}, "sheet1.xml » fait plus de 16 Mo"},
        {"total", nombreuses, {}, "font plus de 64 Mo"},
        {"doublon", doublon, {}, "sheet1.xml » y est deux fois"},
        {"sans types",
         sauf(QStringLiteral("[Content_Types].xml"), {}, true),
         {},
         "[Content_Types].xml » manque"},
        {"sans classeur",
         sauf(QStringLiteral("xl/workbook.xml"), {}, true),
         {},
         "xl/workbook.xml » manque ou n'est pas lisible"},
        {"classeur faux",
         sauf(QStringLiteral("xl/workbook.xml"), "<workbook><sheets>"),
         {},
         "xl/workbook.xml » manque ou n'est pas lisible"},
        {"sans feuille", sauf(feuille, {}, true), {}, "feuille « F » manque"},
        {"feuille fausse", sauf(feuille, "\x01\x02 pas du XML"), {}, "feuille « F » manque"},
        {"coupe", {}, octetsBons.left(octetsBons.size() * 2 / 3), "incomplet"},
        {"texte", {}, "pas un zip", "pas un fichier Office"},
    };
    for (const auto& c : cas) {
        const QString fichier = dir.filePath(QString::fromUtf8(c.nom) + QStringLiteral(".xlsx"));
        if (c.parties.isEmpty()) {
            // The file object ends with this block, which flushes and closes it before the
            // workbook is opened below.
            QFile f(fichier);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.octets);
        } else {
            ASSERT_TRUE(EcrireZip(fichier, c.parties)) << c.nom;
        }
        TMSExcel xl;
        // The refusal may come from either call, as a missing sheet might only show when it is
        // chosen. The second call runs only if the first succeeded, so the message checked next
        // belongs to the step that failed.
        EXPECT_FALSE(xl.OuvrirModele(fichier) && xl.ChoisirFeuille(QStringLiteral("F"))) << c.nom;
        EXPECT_TRUE(xl.Erreur().contains(fichier)) << c.nom << ": " << xl.Erreur().toStdString();
        EXPECT_TRUE(xl.Erreur().contains(QString::fromUtf8(c.raison)))
            << c.nom << ": " << xl.Erreur().toStdString();
    }
    // The untouched template must still open, which shows that the refusals above come from the
    // changes made and not from the template.
    TMSExcel xl;
    EXPECT_TRUE(xl.OuvrirModele(bon) && xl.ChoisirFeuille(QStringLiteral("F")))
        << xl.Erreur().toStdString();
}

// `premiere` is the first row deleted or inserted and `nombre` how many. `feuille` names the
// changed sheet: references without a sheet name count as belonging to it, and those naming
// another sheet must stay as they are.
struct CasFormule {
    const char* avant;
    int premiere;
    int nombre;
    const char* feuille;
    const char* apres;
};

// Deleting 11 rows from 23 removes 23 to 33, so row 50 becomes 39. A single reference into the gap
// becomes #REF!, but a range shrinks to what is left: B20:B30 ends at 22, and B30:B40 starts at
// 23, where old row 34 now stands, and ends at 29. Quoted text and the function name LOG10 look
// like references and must not change.
TEST(References, ApresSuppressionDeLignes) {
    const CasFormule cas[] = {
        {"SUM(A1:A40)", 23, 11, "", "SUM(A1:A29)"},
        {"A50*2", 23, 11, "", "A39*2"},
        {"A22+A23", 23, 11, "", "A22+#REF!"},
        {"$A$1:$AB$50", 23, 11, "", "$A$1:$AB$39"},
        {"SUM(B25:B30)", 23, 11, "", "SUM(#REF!)"}, // the whole range deleted
        {"SUM(B20:B30)", 23, 11, "", "SUM(B20:B22)"},
        {"SUM(B30:B40)", 23, 11, "", "SUM(B23:B29)"},
        {"'FACTURE'!$A$1:$AB$33", 23, 11, "FACTURE", "'FACTURE'!$A$1:$AB$22"},
        {"Autre!A50+A50", 23, 11, "FACTURE", "Autre!A50+A39"},
        {"\"A50\"&A50", 23, 11, "", "\"A50\"&A39"},
        {"LOG10(A50)", 23, 11, "", "LOG10(A39)"},
        {"A5", 20, 2, "", "A5"},
    };
    for (const CasFormule& c : cas) {
        SCOPED_TRACE(c.avant);
        EXPECT_EQ(ReferencesApresSuppression(QString::fromUtf8(c.avant), c.premiere, c.nombre,
                                             QString::fromUtf8(c.feuille)),
                  QString::fromUtf8(c.apres));
    }
    EXPECT_EQ(ReferencesDeplacees(QStringLiteral("X24*V25"), 10), QStringLiteral("X34*V35"));
    // A dollar sign pins the part it precedes, so with a shift of 3 only the row of $X24 moves.
    EXPECT_EQ(ReferencesDeplacees(QStringLiteral("$X$24+X$24+$X24"), 3),
              QStringLiteral("$X$24+X$24+$X27"));
    // A shared formula written out in a cell two columns right and one row down.
    EXPECT_EQ(ReferencesDeplacees(QStringLiteral("E7*$F7+SUM(A$1:B2)"), 1, 2),
              QStringLiteral("G8*$F8+SUM(C$1:D3)"));
}

// Rows inserted above row 106 (the table's last): references from it on move down, a range over
// the table takes the new rows in, and only the changed sheet's references move.
TEST(References, ApresInsertionDeLignes) {
    // With 51 rows inserted at 106, row 106 becomes 157 and 105 stays. That is why L7:L106 grows
    // to L7:L157, B108:B110 moves as a whole, and B1:B105, which ends just above, is unchanged.
    const CasFormule cas[] = {
        {"SUM(L7:L106)", 106, 51, "", "SUM(L7:L157)"},
        {"L107*2", 106, 51, "", "L158*2"},
        {"L105+L106", 106, 51, "", "L105+L157"},
        {"$A$1:$P$106", 106, 51, "", "$A$1:$P$157"},
        {"SUM(B108:B110)", 106, 51, "", "SUM(B159:B161)"},
        {"SUM(B1:B105)", 106, 51, "", "SUM(B1:B105)"},
        {"PAGE01!L107+L107", 106, 51, "RECAP", "PAGE01!L107+L158"},
        {"'PAGE01'!L107", 106, 51, "PAGE01", "'PAGE01'!L158"},
        {"\"L107\"&L107", 106, 51, "", "\"L107\"&L158"},
    };
    for (const CasFormule& c : cas) {
        SCOPED_TRACE(c.avant);
        EXPECT_EQ(ReferencesApresInsertion(QString::fromUtf8(c.avant), c.premiere, c.nombre,
                                           QString::fromUtf8(c.feuille)),
                  QString::fromUtf8(c.apres));
    }
}

} // namespace
