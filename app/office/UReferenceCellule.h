#pragma once

#include <QString>

// Spreadsheet cell references: "B7", "AB12", "$A$1:$AB$40", and the row ranges "23:33".

struct TCellule {
    int ligne = 0;   // 1-based; 0 when the reference has no digits or a row past 1048576
    int colonne = 0; // 1-based; 0 when the reference has no letters or a column past XFD
};

// Letters give the column (A = 1 … Z = 26, AA = 27), digits the row; the text is trimmed and
// upper-cased first and any other character is ignored ("ab12" is row 12, column 28).
TCellule LireReference(const QString& reference);
QString NomColonne(int colonne);
QString NomCellule(int ligne, int colonne);

// A row range "23:33" or a single row "23" (also given as a number); false when unreadable.
bool LireLignes(const QString& texte, int& premiere, int& derniere);

// Where row `ligne` goes when rows premiere..premiere+nombre-1 are deleted: unchanged above,
// moved up below, 0 when it was deleted.
int LigneApresSuppression(int ligne, int premiere, int nombre);

// The references of a formula or of a defined name after rows premiere..premiere+nombre-1 are
// deleted: rows below move up, a range loses its deleted rows, a single reference to a deleted
// row becomes #REF!. Only references to the sheet being changed are touched: those without a
// sheet prefix when `feuille` is empty or `sansPrefixeSurFeuille` is true, and those prefixed
// with `feuille`.
QString ReferencesApresSuppression(const QString& formule, int premiere, int nombre,
                                   const QString& feuille = QString(),
                                   bool sansPrefixeSurFeuille = true);

// The relative row references of a formula moved by `decalage` rows (a copied row), and its
// relative column references by `decalageColonnes` columns.
QString ReferencesDeplacees(const QString& formule, int decalage, int decalageColonnes = 0);

// The references of a formula or of a defined name after `nombre` rows are inserted above row
// `avant`: rows from `avant` on move down, and a range that spans the insertion grows. The sheets
// touched are chosen as by ReferencesApresSuppression.
QString ReferencesApresInsertion(const QString& formule, int avant, int nombre,
                                 const QString& feuille = QString(),
                                 bool sansPrefixeSurFeuille = true);
