/*
 * Checks how copying and deleting rows of a sheet carries along merged ranges, page breaks, the
 * print area, formulas, heights, styles and workbook names. The tests build the same small
 * workbook in a temporary folder, open it with TMSExcel, choose sheet "F", edit it, save to a
 * second file and read that file back with LireClasseur or LireZip. The expectations therefore
 * bear on what reached the disk, not on what TMSExcel holds in memory. Expected positions all
 * derive from the layout made by ClasseurLignes, so changing that layout means recomputing them.
 */
#include "LectureOffice.h"
#include "UMSExcel.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Rows 1..12 hold "r<n>" in A (style 2, row 3 is 30 high); merged A3:C3, A5:B6 and A8:A10; a page
// starts after row 9; B12 sums C1:C11; the print area is A1:C12.
QString ClasseurLignes(const QTemporaryDir& dir) {
    QByteArray lignes;
    for (int r = 1; r <= 12; ++r) {
        const QByteArray n = QByteArray::number(r);
        // Cells are emitted in column order A, B, C, as the sheet format expects. C holds the row
        // number as a plain number, so a moved row can be recognised by both its A text and its C
        // value.
        lignes += "<row r=\"" + n + "\"" + (r == 3 ? " ht=\"30\" customHeight=\"1\"" : "") +
                  "><c r=\"A" + n + "\" s=\"2\" t=\"inlineStr\"><is><t>r" + n + "</t></is></c>" +
                  (r == 12 ? "<c r=\"B12\"><f>SUM(C1:C11)</f></c>" : "") + "<c r=\"C" + n +
                  "\"><v>" + n + "</v></c></row>";
    }
    const QString fichier = dir.filePath(QStringLiteral("lignes.xlsx"));
    // EXPECT and not ASSERT, because gtest's ASSERT macros need a function returning void. The
    // sheet is second in the workbook, hence the zero-based localSheetId 1 on its print area.
    EXPECT_TRUE(EcrireClasseur(
        fichier,
        "<dimension ref=\"A1:C12\"/><sheetData>" + lignes +
            "</sheetData><mergeCells count=\"3\"><mergeCell ref=\"A3:C3\"/>"
            "<mergeCell ref=\"A5:B6\"/><mergeCell ref=\"A8:A10\"/></mergeCells>"
            "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
            "footer=\"0.3\"/><rowBreaks count=\"1\" manualBreakCount=\"1\">"
            "<brk id=\"9\" max=\"16383\" man=\"1\"/></rowBreaks>",
        "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"1\">'F'!$A$1:$C$12</definedName>"
        "<definedName name=\"Totaux\">F!$C$11:$C$12</definedName>"));
    return fichier;
}

// One row operation and what the saved sheet must then hold. Each case sets exactly one of copier
// and supprimer.
struct CasLignes {
    const char* nom;
    const char* copier; // rows copied, or nullptr
    // First row written by the copy; left at 0, and not read, when the case deletes.
    int cible;
    const char* supprimer; // rows deleted, or nullptr
    QStringList fusions;
    QList<int> sauts;
    const char* zone;
    QStringList cellules; // "A5=r7" …
    const char* formuleB; // "B10=SUM(C1:C9)"
};

TEST(Lignes, CopieEtSuppressionAutourDesFusions) {
    // When rows are deleted, a merge wholly inside them disappears, one partly inside shrinks, and
    // later ones move up: deleting 4:8 drops A5:B6 and turns A8:A10 into A4:A5. A page break
    // follows the row that starts the page. Deleting row 9 moves the break from 9 to 8, since old
    // row 10 still starts a page as row 9; deleting row 10 removes the break with it.
    const CasLignes cas[] = {
        {"supprimer 5:6 (une fusion entière)",
         nullptr,
         0,
         "5:6",
         {"A3:C3", "A6:A8"},
         {7},
         "'F'!$A$1:$C$10",
         {"A5=r7", "C10=12", "A4=r4"},
         "B10=SUM(C1:C9)"},
        {"supprimer 9 (le saut remonte)",
         nullptr,
         0,
         "9",
         {"A3:C3", "A5:B6", "A8:A9"},
         {8},
         "'F'!$A$1:$C$11",
         {"A9=r10", "A11=r12"},
         "B11=SUM(C1:C10)"},
        {"supprimer 4:8 (coupe A8:A10)",
         nullptr,
         0,
         "4:8",
         {"A3:C3", "A4:A5"},
         {4},
         "'F'!$A$1:$C$7",
         {"A4=r9", "A3=r3"},
         "B7=SUM(C1:C6)"},
        {"supprimer 10 (la ligne du saut part)",
         nullptr,
         0,
         "10:10",
         {"A3:C3", "A5:B6", "A8:A9"},
         {},
         "'F'!$A$1:$C$11",
         {"A10=r11"},
         "B11=SUM(C1:C10)"},
        {"copier 3 sur 7",
         "3:3",
         7,
         nullptr,
         {"A3:C3", "A5:B6", "A8:A10", "A7:C7"},
         {9},
         "'F'!$A$1:$C$12",
         {"A7=r3", "C7=3", "A8=r8"},
         "B12=SUM(C1:C11)"},
        {"copier 5:6 sur 1",
         "5:6",
         1,
         nullptr,
         {"A3:C3", "A5:B6", "A8:A10", "A1:B2"},
         {9},
         "'F'!$A$1:$C$12",
         {"A1=r5", "A2=r6", "A3=r3"},
         "B12=SUM(C1:C11)"},
        {"copier 12 sur 14 (formule)",
         "12",
         14,
         nullptr,
         {"A3:C3", "A5:B6", "A8:A10"},
         {9},
         "'F'!$A$1:$C$12",
         {"A14=r12"},
         "B14=SUM(C3:C13)"},
        {"copier 2 sur 9 (dans une fusion)",
         "2:2",
         9,
         nullptr,
         {"A3:C3", "A5:B6"},
         {9},
         "'F'!$A$1:$C$12",
         {"A9=r2", "A10=r10"},
         "B12=SUM(C1:C11)"},
    };
    for (const CasLignes& c : cas) {
        SCOPED_TRACE(c.nom);
        QTemporaryDir dir;
        TMSExcel xl;
        ASSERT_TRUE(xl.OuvrirModele(ClasseurLignes(dir)));
        ASSERT_TRUE(xl.ChoisirFeuille(QStringLiteral("F")));
        // A copy overwrites its target and shifts nothing below, so breaks and print area stay
        // put. Merges inside the copied rows are repeated at the target, while one the target cuts
        // into is dropped, as A8:A10 is by row 9. Relative references move with the distance: row
        // 12 copied to 14 turns SUM(C1:C11) into SUM(C3:C13).
        if (c.copier) {
            xl.CopierLignes(QString::fromLatin1(c.copier), c.cible);
        }
        if (c.supprimer) {
            xl.SupprimerLignes(QString::fromLatin1(c.supprimer));
        }
        const QString sortie = dir.filePath(QStringLiteral("s.xlsx"));
        ASSERT_TRUE(xl.Enregistrer(sortie));
        const TClasseurLu lu = LireClasseur(sortie, QStringLiteral("F"));
        ASSERT_TRUE(lu.ok);
        QStringList fusions = lu.fusions;
        QStringList attendues = c.fusions;
        // The order of merged ranges in the file carries no meaning, so both lists are sorted
        // before they are compared.
        fusions.sort();
        attendues.sort();
        EXPECT_EQ(fusions, attendues);
        // The list states how many merged ranges it holds.
        const QByteArray feuille =
            LireZip(sortie).value(QStringLiteral("xl/worksheets/sheet1.xml"));
        EXPECT_TRUE(feuille.contains(QByteArray("<mergeCells count=\"") +
                                     QByteArray::number(attendues.size()) + '"'));
        EXPECT_EQ(lu.sauts, c.sauts);
        EXPECT_EQ(lu.zoneImpression, QString::fromUtf8(c.zone));
        for (const QString& attendu : c.cellules) {
            // The part before the first "=" is the cell, and all that follows is the expected
            // value.
            const QString ref = attendu.section(QLatin1Char('='), 0, 0);
            EXPECT_EQ(lu.cellules.value(ref), attendu.section(QLatin1Char('='), 1))
                << ref.toStdString();
        }
        const QString fb = QString::fromLatin1(c.formuleB);
        EXPECT_EQ(lu.formule(fb.section(QLatin1Char('='), 0, 0)), fb.section(QLatin1Char('='), 1));
    }
}

TEST(Lignes, CopieGardeHauteurEtStyle) {
    QTemporaryDir dir;
    TMSExcel xl;
    ASSERT_TRUE(xl.OuvrirModele(ClasseurLignes(dir)));
    ASSERT_TRUE(xl.ChoisirFeuille(QStringLiteral("F")));
    // Row 20 lies well below the last used row, so the copy has to create it and widen the sheet's
    // dimension from A1:C12 to A1:C20.
    xl.CopierLignes(QStringLiteral("3:3"), 20);
    xl.EcrireCellule(QStringLiteral("B20"), 4.5);
    const QString sortie = dir.filePath(QStringLiteral("s.xlsx"));
    ASSERT_TRUE(xl.Enregistrer(sortie));
    const TClasseurLu lu = LireClasseur(sortie, QStringLiteral("F"));
    EXPECT_EQ(lu.hauteurs.value(20), QStringLiteral("30"));
    EXPECT_EQ(lu.styles.value(QStringLiteral("A20")), QStringLiteral("2"));
    EXPECT_EQ(lu.cellules.value(QStringLiteral("B20")), QStringLiteral("4.5"));
    EXPECT_EQ(lu.dimension, QStringLiteral("A1:C20"));
}

TEST(Lignes, SautDePageSurLaCelluleActiveEtNomsApresSuppression) {
    QTemporaryDir dir;
    TMSExcel xl;
    ASSERT_TRUE(xl.OuvrirModele(ClasseurLignes(dir)));
    ASSERT_TRUE(xl.ChoisirFeuille(QStringLiteral("F")));
    // A break is set above the active cell: row 5 gives break 4 and row 12 gives break 11, beside
    // the template's own 9.
    xl.SelectionnerCellule(5, 1);
    xl.SautDePage();
    xl.SautDePage(); // the same break once
    xl.SelectionnerCellule(12, 1);
    xl.SautDePage();
    xl.ZoneImpression(QStringLiteral("$A$1:$B$12"));
    // Everything set above sinks by two rows: breaks 4, 9 and 11 become 2, 7 and 9, the print area
    // ends at row 10, and the name Totaux goes from rows 11 and 12 to 9 and 10.
    xl.SupprimerLignes(QStringLiteral("1:2"));
    xl.TitreFenetre(QStringLiteral("Essai « titre »"));
    const QString sortie = dir.filePath(QStringLiteral("s.xlsx"));
    ASSERT_TRUE(xl.Enregistrer(sortie));
    const TClasseurLu lu = LireClasseur(sortie, QStringLiteral("F"));
    EXPECT_EQ(lu.sauts, (QList<int>{2, 7, 9}));
    EXPECT_EQ(lu.zoneImpression, QStringLiteral("'F'!$A$1:$B$10"));
    // The active cell moved up with its row.
    EXPECT_EQ(lu.celluleActive, QStringLiteral("A10"));
    EXPECT_EQ(lu.titre, QStringLiteral("Essai « titre »"));
    // A name of the workbook pointing at the sheet follows too.
    const QMap<QString, QByteArray> parties = LireZip(sortie);
    EXPECT_TRUE(parties.value(QStringLiteral("xl/workbook.xml")).contains("F!$C$9:$C$10"));
    // The chosen sheet is the one shown at opening.
    EXPECT_TRUE(parties.value(QStringLiteral("xl/workbook.xml")).contains("activeTab=\"1\""));
    EXPECT_FALSE(parties.value(QStringLiteral("xl/worksheets/autre.xml")).contains("tabSelected"));
}

} // namespace
