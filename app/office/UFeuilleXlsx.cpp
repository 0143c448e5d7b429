/*
 * Edits one worksheet of an xlsx document directly in its XML tree: cell values, whole rows, page
 * breaks, page fitting and the view. Writes go through Cellule, which goes through Ligne and
 * EnfantOrdonne, so a missing element is created at the place the format expects. Rows, cells,
 * merged ranges, page breaks and sqref lists each carry their own positions, so inserting or
 * deleting rows renumbers them in one call and then refreshes the dimension. Shared formulas must
 * be expanded before rows are moved or copied, and stored formula results are best dropped once
 * the edits are done.
 */
#include "UFeuilleXlsx.h"

#include "UPaquetOOXML.h"
#include "UReferenceCellule.h"

#include <QStringList>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace {

// Children of a worksheet, in the order the schema requires: a new child goes before the first
// existing child that comes later in this list.
const char* const kOrdreFeuille[] = {"sheetPr",
                                     "dimension",
                                     "sheetViews",
                                     "sheetFormatPr",
                                     "cols",
                                     "sheetData",
                                     "sheetCalcPr",
                                     "sheetProtection",
                                     "protectedRanges",
                                     "scenarios",
                                     "autoFilter",
                                     "sortState",
                                     "dataConsolidate",
                                     "customSheetViews",
                                     "mergeCells",
                                     "phoneticPr",
                                     "conditionalFormatting",
                                     "dataValidations",
                                     "hyperlinks",
                                     "printOptions",
                                     "pageMargins",
                                     "pageSetup",
                                     "headerFooter",
                                     "rowBreaks",
                                     "colBreaks",
                                     "customProperties",
                                     "cellWatches",
                                     "ignoredErrors",
                                     "smartTags",
                                     "drawing",
                                     "legacyDrawing",
                                     "legacyDrawingHF",
                                     "picture",
                                     "oleObjects",
                                     "controls",
                                     "webPublishItems",
                                     "tableParts",
                                     "extLst"};

// Position of a child name in the order above. An unknown name gets the length of the list, so it
// ranks after every known one: a known child is inserted before it, and an unknown child is
// appended at the end.
int RangFeuille(const char* nom) {
    int i = 0;
    for (const char* n : kOrdreFeuille) {
        if (std::strcmp(n, nom) == 0) {
            return i;
        }
        ++i;
    }
    return i;
}

// A missing attribute reads as an empty string, because pugixml gives "" as the value of a null
// attribute; callers can chain it without a test.
QString Texte(const pugi::xml_attribute& a) {
    return QString::fromUtf8(a.value());
}

// Corners of a range, rows and columns counted from 1. The code compares l1 with l2 as first and
// last row, so it relies on the range being written top-left to bottom-right.
struct TPlage {
    int l1, c1, l2, c2;
};

// Reads "B3:D5" as {3, 2, 5, 4}. The result is false when a corner lacks a row or a column; p is
// overwritten even then, so test the result before using it.
bool LirePlage(const QString& texte, TPlage& p) {
    const QStringList morceaux = texte.split(QLatin1Char(':'));
    const TCellule a = LireReference(morceaux[0]);
    // A single cell such as "B3" serves as both corners and gives {3, 2, 3, 2}.
    const TCellule b = LireReference(morceaux.size() > 1 ? morceaux[1] : morceaux[0]);
    p = {a.ligne, a.colonne, b.ligne, b.colonne};
    return a.ligne > 0 && a.colonne > 0 && b.ligne > 0 && b.colonne > 0;
}

// Inverse of LirePlage: a range whose corners are the same cell is written as that cell alone,
// "B3" and not "B3:B3".
QString EcrirePlage(const TPlage& p) {
    const QString a = NomCellule(p.l1, p.c1);
    const QString b = NomCellule(p.l2, p.c2);
    return a == b ? a : a + QLatin1Char(':') + b;
}

// Sets the attribute whether or not it exists, so it never appears twice. The node is passed by
// value, but a pugixml node is a handle: the change lands in the tree.
void DefinirAttribut(pugi::xml_node n, const char* nom, const QString& valeur) {
    pugi::xml_attribute a = n.attribute(nom);
    if (!a) {
        a = n.append_attribute(nom);
    }
    a.set_value(valeur.toUtf8().constData());
}

// A space-separated list of ranges (sqref) after a row deletion; empty when nothing is left.
QString SqrefApresSuppression(const QString& sqref, int premiere, int nombre) {
    // Pieces are judged one by one: a range lost with the rows comes back holding #REF! and is
    // left out, while the others stay in their order.
    QStringList restent;
    for (const QString& morceau : sqref.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString r = ReferencesApresSuppression(morceau, premiere, nombre);
        if (!r.contains(QStringLiteral("#REF!"))) {
            restent << r;
        }
    }
    return restent.join(QLatin1Char(' '));
}

} // namespace

// Returns the existing child or creates it at its rank. With sheetData and pageMargins present,
// asking for mergeCells stops at pageMargins, the first child of higher rank, and inserts before
// it. Spreadsheet programs may refuse a sheet whose children are out of order, so top-level
// children should be created through here.
pugi::xml_node TFeuilleXlsx::EnfantOrdonne(const char* nom) {
    pugi::xml_node racine = Racine();
    if (pugi::xml_node n = racine.child(nom)) {
        return n;
    }
    const int rang = RangFeuille(nom);
    for (pugi::xml_node n = racine.first_child(); n; n = n.next_sibling()) {
        // Comments and other non-element nodes have no known name and would rank last, so without
        // the type test one of them could be taken for the insertion point.
        if (n.type() == pugi::node_element && RangFeuille(n.name()) > rang) {
            return racine.insert_child_before(nom, n);
        }
    }
    return racine.append_child(nom);
}

pugi::xml_node TFeuilleXlsx::Donnees() const {
    return Racine().child("sheetData");
}

// Finds a row by its number and, with creer, adds it in place. The search stops at the first
// higher number, so it depends on rows standing in ascending order, which insertion before that
// row preserves. Without creer nothing is modified, and a null node means the row is absent; a
// missing sheetData ends the same way.
pugi::xml_node TFeuilleXlsx::Ligne(int ligne, bool creer) {
    pugi::xml_node donnees = creer ? EnfantOrdonne("sheetData") : Donnees();
    pugi::xml_node suivante;
    for (pugi::xml_node r = donnees.child("row"); r; r = r.next_sibling("row")) {
        const int n = r.attribute("r").as_int();
        if (n == ligne) {
            return r;
        }
        if (n > ligne) {
            suivante = r;
            break;
        }
    }
    if (!creer) {
        return {};
    }
    pugi::xml_node r =
        suivante ? donnees.insert_child_before("row", suivante) : donnees.append_child("row");
    r.append_attribute("r") = ligne;
    return r;
}

// Same search as Ligne, by the column read from each cell's reference: cells must stand in
// ascending column order within their row. With creer the row is created too if needed; without it
// a missing row or cell gives a null node.
pugi::xml_node TFeuilleXlsx::Cellule(int ligne, int colonne, bool creer) {
    pugi::xml_node r = Ligne(ligne, creer);
    if (!r) {
        return {};
    }
    pugi::xml_node suivante;
    for (pugi::xml_node c = r.child("c"); c; c = c.next_sibling("c")) {
        const int n = LireReference(Texte(c.attribute("r"))).colonne;
        if (n == colonne) {
            return c;
        }
        if (n > colonne) {
            suivante = c;
            break;
        }
    }
    if (!creer) {
        return {};
    }
    pugi::xml_node c = suivante ? r.insert_child_before("c", suivante) : r.append_child("c");
    // The reference must be set before MettreAJourDimension runs below, since that method skips
    // cells whose reference cannot be read.
    DefinirAttribut(c, "r", NomCellule(ligne, colonne));
    // A new cell takes the style of its row, else of its column.
    int style = 0;
    // The row's style counts only when customFormat is set. Otherwise the first col element whose
    // min..max covers the column decides: column 3 under min=2, max=5, style=7 gets s="7". Style 0
    // is the default and is not written.
    if (r.attribute("customFormat").as_bool()) {
        style = r.attribute("s").as_int();
    } else {
        for (pugi::xml_node col = Racine().child("cols").child("col"); col;
             col = col.next_sibling("col")) {
            if (colonne >= col.attribute("min").as_int() &&
                colonne <= col.attribute("max").as_int()) {
                style = col.attribute("style").as_int();
                break;
            }
        }
    }
    if (style > 0) {
        c.append_attribute("s") = style;
    }
    // This walks all the cells of the sheet, but only when a cell has just been created; finding
    // an existing one returns earlier.
    MettreAJourDimension();
    return c;
}

// Replaces the content of the cell, formula included, and keeps its attributes, so the style in s
// survives. The text is stored inside the cell itself, which leaves the workbook's shared string
// table untouched.
void TFeuilleXlsx::EcrireTexte(int ligne, int colonne, const QString& brut) {
    if (!EstValide() || ligne < 1 || colonne < 1) {
        return;
    }
    const QString texte = TexteXml(brut);
    pugi::xml_node c = Cellule(ligne, colonne, true);
    while (pugi::xml_node enfant = c.first_child()) {
        c.remove_child(enfant);
    }
    DefinirAttribut(c, "t", QStringLiteral("inlineStr"));
    pugi::xml_node t = c.append_child("is").append_child("t");
    // XML readers may drop spaces at either end of the text, so " Total" needs the preserve mark
    // while "Total" does not.
    if (texte != texte.trimmed()) {
        t.append_attribute("xml:space") = "preserve";
    }
    t.text().set(texte.toUtf8().constData());
}

// Like EcrireTexte, clears every child first, so a formula in the cell is replaced by the number
// and the style stays.
void TFeuilleXlsx::EcrireNombre(int ligne, int colonne, double valeur) {
    if (!EstValide() || ligne < 1 || colonne < 1) {
        return;
    }
    pugi::xml_node c = Cellule(ligne, colonne, true);
    while (pugi::xml_node enfant = c.first_child()) {
        c.remove_child(enfant);
    }
    // Without a type the cell is numeric. A leftover "inlineStr" or "s" would make the number be
    // read as text or as a string index.
    c.remove_attribute("t");
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written 0.3. QString::number
    // uses a decimal point whatever the locale, as the format demands.
    c.append_child("v").text().set(QString::number(valeur, 'g', 15).toUtf8().constData());
}

// Text of the cell as stored, empty when the cell is missing or holds nothing. Types other than
// inlineStr return the raw content of v, with no lookup or conversion.
QString TFeuilleXlsx::Valeur(int ligne, int colonne) const {
    if (!EstValide()) {
        return {};
    }
    // Cellule is not const because it can create; called with creer = false it leaves the tree
    // alone, which keeps this method's const promise.
    auto* soi = const_cast<TFeuilleXlsx*>(this);
    pugi::xml_node c = soi->Cellule(ligne, colonne, false);
    if (!c) {
        return {};
    }
    if (std::strcmp(c.attribute("t").value(), "inlineStr") == 0) {
        QString texte;
        // Formatted inline text is split into runs, each with its own t; they are joined in
        // document order.
        for (const pugi::xpath_node& t : c.child("is").select_nodes(".//t")) {
            texte += QString::fromUtf8(t.node().text().get());
        }
        return texte;
    }
    return QString::fromUtf8(c.child("v").text().get());
}

// Removes the merges that touch the rows premiere..derniere, even partly: for rows 5..6, both
// A4:A5 and B6:C9 go.
void TFeuilleXlsx::OterFusionsSur(int premiere, int derniere) {
    pugi::xml_node fusions = Racine().child("mergeCells");
    for (pugi::xml_node m = fusions.child("mergeCell"); m;) {
        // The next node is taken before m may be removed, since a removed node no longer has
        // siblings to follow.
        pugi::xml_node suivante = m.next_sibling("mergeCell");
        TPlage p;
        if (LirePlage(Texte(m.attribute("ref")), p) && p.l2 >= premiere && p.l1 <= derniere) {
            fusions.remove_child(m);
        }
        m = suivante;
    }
    CompterFusions();
}

// The list of merged cells states how many it holds, and goes when it holds none.
void TFeuilleXlsx::CompterFusions() {
    pugi::xml_node fusions = Racine().child("mergeCells");
    if (!fusions) {
        return;
    }
    const auto n =
        std::distance(fusions.children("mergeCell").begin(), fusions.children("mergeCell").end());
    if (n == 0) {
        Racine().remove_child(fusions);
    } else {
        DefinirAttribut(fusions, "count", QString::number(n));
    }
}

// Overwrites the rows from cible on with copies of premiere..derniere, keeping row attributes,
// styles and stored results. Nothing is pushed down: call InsererLignes first to keep what stands
// there. Formulas elsewhere, page breaks and sqref ranges are not touched. A shared formula that
// relies on another cell has no text of its own, so DevelopperFormulesPartagees must have run
// before.
void TFeuilleXlsx::CopierLignes(int premiere, int derniere, int cible) {
    if (!EstValide() || premiere < 1 || derniere < premiere || cible < 1) {
        return;
    }
    const int nombre = derniere - premiere + 1;
    const int decalage = cible - premiere;
    // Take the source before the target is cleared: the two may overlap.
    pugi::xml_document copie;
    std::vector<TPlage> fusions;
    for (int l = premiere; l <= derniere; ++l) {
        pugi::xml_node r = Ligne(l, false);
        // A source row that does not exist is copied as an empty row, so the matching target row
        // is emptied instead of keeping its old cells.
        pugi::xml_node n = r ? copie.append_copy(r) : copie.append_child("row");
        DefinirAttribut(n, "r", QString::number(l + decalage));
    }
    for (pugi::xml_node m = Racine().child("mergeCells").child("mergeCell"); m;
         m = m.next_sibling("mergeCell")) {
        TPlage p;
        // Only merges lying wholly within the source rows are copied. Copying rows 5..7 to 10
        // gives a shift of 5, so A5:B6 becomes A10:B11. They are collected before OterFusionsSur,
        // which would remove some of them when source and target overlap.
        if (LirePlage(Texte(m.attribute("ref")), p) && p.l1 >= premiere && p.l2 <= derniere) {
            fusions.push_back({p.l1 + decalage, p.c1, p.l2 + decalage, p.c2});
        }
    }
    OterFusionsSur(cible, cible + nombre - 1);
    for (pugi::xml_node n = copie.first_child(); n; n = n.next_sibling()) {
        const int l = n.attribute("r").as_int();
        for (pugi::xml_node c = n.child("c"); c; c = c.next_sibling("c")) {
            const TCellule ref = LireReference(Texte(c.attribute("r")));
            DefinirAttribut(c, "r", NomCellule(l, ref.colonne));
            if (pugi::xml_node f = c.child("f")) {
                f.text().set(ReferencesDeplacees(QString::fromUtf8(f.text().get()), decalage)
                                 .toUtf8()
                                 .constData());
                // The copied formula must stand alone: keeping ref and si would declare a second
                // master for the same shared group.
                f.remove_attribute("ref");
                f.remove_attribute("si");
                f.remove_attribute("t");
            }
        }
        // Ligne finds or creates the target row at its ordered place; the copy goes in just after
        // it and the old row is then removed, so the order of rows holds.
        pugi::xml_node ancienne = Ligne(l, true);
        pugi::xml_node nouvelle = ancienne.parent().insert_copy_after(n, ancienne);
        ancienne.parent().remove_child(ancienne);
        (void)nouvelle;
    }
    if (!fusions.empty()) {
        pugi::xml_node liste = EnfantOrdonne("mergeCells");
        for (const TPlage& p : fusions) {
            DefinirAttribut(liste.append_child("mergeCell"), "ref", EcrirePlage(p));
        }
        CompterFusions();
    }
    MettreAJourDimension();
}

// Deletes the rows and closes the gap. Everything that names a row is recomputed from the original
// numbering, so premiere and nombre stay the same through all the steps below. Rows beyond the
// last one present are accepted.
void TFeuilleXlsx::SupprimerLignes(int premiere, int derniere) {
    if (!EstValide() || premiere < 1 || derniere < premiere) {
        return;
    }
    const int nombre = derniere - premiere + 1;
    pugi::xml_node donnees = Donnees();
    for (pugi::xml_node r = donnees.child("row"); r;) {
        pugi::xml_node suivante = r.next_sibling("row");
        const int l = r.attribute("r").as_int();
        const int nouvelle = LigneApresSuppression(l, premiere, nombre);
        // Zero stands for a row that is itself deleted. Rows above the deleted block keep their
        // number and need no rewriting.
        if (nouvelle == 0) {
            donnees.remove_child(r);
        } else if (nouvelle != l) {
            r.attribute("r").set_value(nouvelle);
            for (pugi::xml_node c = r.child("c"); c; c = c.next_sibling("c")) {
                DefinirAttribut(
                    c, "r", NomCellule(nouvelle, LireReference(Texte(c.attribute("r"))).colonne));
            }
        }
        r = suivante;
    }
    // Formulas anywhere on the sheet follow the rows they point at.
    for (pugi::xml_node r = donnees.child("row"); r; r = r.next_sibling("row")) {
        for (pugi::xml_node c = r.child("c"); c; c = c.next_sibling("c")) {
            if (pugi::xml_node f = c.child("f")) {
                const QString avant = QString::fromUtf8(f.text().get());
                f.text().set(
                    ReferencesApresSuppression(avant, premiere, nombre).toUtf8().constData());
                // The range covered by a shared or array formula follows the rows as well, or it
                // would no longer match the cells it belongs to.
                if (f.attribute("ref")) {
                    DefinirAttribut(
                        f, "ref",
                        ReferencesApresSuppression(Texte(f.attribute("ref")), premiere, nombre));
                }
            }
        }
    }
    // Merged cells: inside the deleted rows they go, across them they shrink, below they move.
    if (pugi::xml_node fusions = Racine().child("mergeCells")) {
        for (pugi::xml_node m = fusions.child("mergeCell"); m;) {
            pugi::xml_node suivante = m.next_sibling("mergeCell");
            const QString ref =
                ReferencesApresSuppression(Texte(m.attribute("ref")), premiere, nombre);
            TPlage p;
            // A merge reduced to one cell is dropped too: A3:A4 without row 4 is only A3, which is
            // no longer a merge.
            if (ref.contains(QStringLiteral("#REF!")) || !LirePlage(ref, p) ||
                (p.l1 == p.l2 && p.c1 == p.c2)) {
                fusions.remove_child(m);
            } else {
                DefinirAttribut(m, "ref", ref);
            }
            m = suivante;
        }
        CompterFusions();
    }
    // A page break belongs to the row that starts the page: it goes with that row, or moves up
    // with it.
    if (pugi::xml_node sauts = Racine().child("rowBreaks")) {
        for (pugi::xml_node b = sauts.child("brk"); b;) {
            pugi::xml_node suivante = b.next_sibling("brk");
            // A break's id is the row after which the page ends, so id 9 means a page starting at
            // row 10. If that row becomes row 8, the id becomes 7.
            const int debutPage = b.attribute("id").as_int() + 1;
            const int nouvelle = LigneApresSuppression(debutPage, premiere, nombre);
            // Covers two cases: 0, the row starting the page was deleted, and 1, the page now
            // starts at the top of the sheet, where a break before it has no sense.
            if (nouvelle <= 1) {
                sauts.remove_child(b);
            } else {
                b.attribute("id").set_value(nouvelle - 1);
            }
            b = suivante;
        }
        const auto n = std::distance(sauts.children("brk").begin(), sauts.children("brk").end());
        if (n == 0) {
            Racine().remove_child(sauts);
        } else {
            sauts.attribute("count").set_value(int(n));
            sauts.attribute("manualBreakCount").set_value(int(n));
        }
    }
    // Conditional formats, validations and selections name their ranges in sqref.
    for (const pugi::xpath_node& x : Racine().select_nodes("//*[@sqref]")) {
        pugi::xml_node n = x.node();
        const QString sqref = SqrefApresSuppression(Texte(n.attribute("sqref")), premiere, nombre);
        if (!sqref.isEmpty()) {
            // A view keeps its selection element, sent back to A1; other elements left without a
            // range are removed, since they would apply to nothing.
            DefinirAttribut(n, "sqref", sqref);
        } else if (std::strcmp(n.name(), "selection") == 0) {
            DefinirAttribut(n, "sqref", QStringLiteral("A1"));
            DefinirAttribut(n, "activeCell", QStringLiteral("A1"));
        } else {
            n.parent().remove_child(n);
        }
    }
    MettreAJourDimension();
}

// Opens a gap of nombre rows before row avant by renumbering what lies at or below it. No row
// element is created in the gap: Ligne or CopierLignes adds them when they are filled.
void TFeuilleXlsx::InsererLignes(int avant, int nombre) {
    if (!EstValide() || avant < 1 || nombre < 1) {
        return;
    }
    pugi::xml_node donnees = Donnees();
    for (pugi::xml_node r = donnees.child("row"); r; r = r.next_sibling("row")) {
        const int l = r.attribute("r").as_int();
        // Rows above the insertion keep their numbers. Adding the same amount to all the others
        // preserves the ascending order that Ligne needs.
        if (l < avant) {
            continue;
        }
        r.attribute("r").set_value(l + nombre);
        for (pugi::xml_node c = r.child("c"); c; c = c.next_sibling("c")) {
            DefinirAttribut(c, "r",
                            NomCellule(l + nombre, LireReference(Texte(c.attribute("r"))).colonne));
        }
    }
    // Every formula is visited, also those above the insertion, because they may refer to rows
    // that moved.
    for (pugi::xml_node r = donnees.child("row"); r; r = r.next_sibling("row")) {
        for (pugi::xml_node c = r.child("c"); c; c = c.next_sibling("c")) {
            if (pugi::xml_node f = c.child("f")) {
                const QString avantTexte = QString::fromUtf8(f.text().get());
                f.text().set(
                    ReferencesApresInsertion(avantTexte, avant, nombre).toUtf8().constData());
                if (f.attribute("ref")) {
                    DefinirAttribut(
                        f, "ref",
                        ReferencesApresInsertion(Texte(f.attribute("ref")), avant, nombre));
                }
            }
        }
    }
    for (pugi::xml_node m = Racine().child("mergeCells").child("mergeCell"); m;
         m = m.next_sibling("mergeCell")) {
        DefinirAttribut(m, "ref",
                        ReferencesApresInsertion(Texte(m.attribute("ref")), avant, nombre));
    }
    for (pugi::xml_node b = Racine().child("rowBreaks").child("brk"); b;
         b = b.next_sibling("brk")) {
        const int debutPage = b.attribute("id").as_int() + 1;
        // Inserting 2 rows before row 10 moves a page that starts there: id 9 gives start 10, then
        // 12, so id 11. The new rows thus fall on the preceding page.
        if (debutPage >= avant) {
            b.attribute("id").set_value(debutPage + nombre - 1);
        }
    }
    for (const pugi::xpath_node& x : Racine().select_nodes("//*[@sqref]")) {
        pugi::xml_node n = x.node();
        QStringList plages;
        for (const QString& morceau :
             Texte(n.attribute("sqref")).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            plages << ReferencesApresInsertion(morceau, avant, nombre);
        }
        DefinirAttribut(n, "sqref", plages.join(QLatin1Char(' ')));
    }
    MettreAJourDimension();
}

// Gives each cell of a shared group its own complete formula, so that rows can then be moved or
// copied independently. Two passes are needed: the masters' texts are read first, then cells are
// rewritten and lose the attributes that link them to the group.
void TFeuilleXlsx::DevelopperFormulesPartagees() {
    if (!EstValide()) {
        return;
    }
    struct TMaitre {
        int ligne, colonne;
        QString formule;
    };
    std::map<QString, TMaitre> maitres;
    pugi::xml_node donnees = Donnees();
    for (pugi::xml_node r = donnees.child("row"); r; r = r.next_sibling("row")) {
        for (pugi::xml_node c = r.child("c"); c; c = c.next_sibling("c")) {
            pugi::xml_node f = c.child("f");
            // A master is the cell that carries both the range and the formula text; the other
            // cells of the group carry just the index si, the key of this map.
            if (f && std::strcmp(f.attribute("t").value(), "shared") == 0 && f.attribute("ref") &&
                *f.text().get()) {
                const TCellule ref = LireReference(Texte(c.attribute("r")));
                maitres[Texte(f.attribute("si"))] = {ref.ligne, ref.colonne,
                                                     QString::fromUtf8(f.text().get())};
            }
        }
    }
    for (pugi::xml_node r = donnees.child("row"); r; r = r.next_sibling("row")) {
        for (pugi::xml_node c = r.child("c"); c; c = c.next_sibling("c")) {
            pugi::xml_node f = c.child("f");
            if (!f || std::strcmp(f.attribute("t").value(), "shared") != 0) {
                continue;
            }
            const auto m = maitres.find(Texte(f.attribute("si")));
            // A cell whose group has no master is left as it is, attributes included, as there is
            // no text to derive its formula from.
            if (m == maitres.end()) {
                continue;
            }
            const TCellule ref = LireReference(Texte(c.attribute("r")));
            // The shift is the distance from the master: with A2*2 in C2, cell C5 is 3 rows lower
            // in the same column and gets A5*2. The master itself has a shift of 0 and keeps its
            // text.
            f.text().set(ReferencesDeplacees(m->second.formule, ref.ligne - m->second.ligne,
                                             ref.colonne - m->second.colonne)
                             .toUtf8()
                             .constData());
            f.remove_attribute("t");
            f.remove_attribute("si");
            f.remove_attribute("ref");
        }
    }
}

// Removes the stored results so that none computed before the edits is shown as current. Run it
// last: rows copied by CopierLignes bring the source's results along. Cells without a formula keep
// their value.
void TFeuilleXlsx::OterResultatsDesFormules() {
    if (!EstValide()) {
        return;
    }
    for (pugi::xml_node r = Donnees().child("row"); r; r = r.next_sibling("row")) {
        for (pugi::xml_node c = r.child("c"); c; c = c.next_sibling("c")) {
            if (!c.child("f")) {
                continue;
            }
            c.remove_child("v");
            // The type told the kind of the result kept (text, error, yes/no).
            c.remove_attribute("t");
        }
    }
}

// Last row holding at least one cell element, 0 when there is none. A row present just for its
// height does not count, but a cell with a style and no value does.
int TFeuilleXlsx::DerniereLigne() const {
    if (!EstValide()) {
        return 0;
    }
    int derniere = 0;
    for (pugi::xml_node r = Donnees().child("row"); r; r = r.next_sibling("row")) {
        if (r.child("c")) {
            derniere = std::max(derniere, r.attribute("r").as_int());
        }
    }
    return derniere;
}

// Makes a page start at this row. Row 1 is refused, having nothing before it, and asking twice for
// the same row adds nothing.
void TFeuilleXlsx::SautDePageAvant(int ligne) {
    if (!EstValide() || ligne < 2) {
        return;
    }
    pugi::xml_node sauts = EnfantOrdonne("rowBreaks");
    const int apres = ligne - 1;
    pugi::xml_node suivant;
    for (pugi::xml_node b = sauts.child("brk"); b; b = b.next_sibling("brk")) {
        if (b.attribute("id").as_int() == apres) {
            return;
        }
        // Remembers the first later break, to insert before it, but keeps scanning so that an
        // equal id found further on still ends the call.
        if (b.attribute("id").as_int() > apres && !suivant) {
            suivant = b;
        }
    }
    pugi::xml_node b =
        suivant ? sauts.insert_child_before("brk", suivant) : sauts.append_child("brk");
    b.append_attribute("id") = apres;
    b.append_attribute("max") = 16383;
    b.append_attribute("man") = 1;
    const auto n = std::distance(sauts.children("brk").begin(), sauts.children("brk").end());
    DefinirAttribut(sauts, "count", QString::number(n));
    DefinirAttribut(sauts, "manualBreakCount", QString::number(n));
}

// Sets the number of pages the printout may take in width and height. A negative count becomes 0,
// which the format reads as no limit in that direction: (1, 0) fits the width on one page and lets
// the length run.
void TFeuilleXlsx::AjusterAuxPages(int largeur, int hauteur) {
    if (!EstValide()) {
        return;
    }
    pugi::xml_node pr = EnfantOrdonne("sheetPr");
    pugi::xml_node ajuste = pr.child("pageSetUpPr");
    if (!ajuste) {
        // pageSetUpPr is the last child of sheetPr.
        ajuste = pr.append_child("pageSetUpPr");
    }
    // The two counts in pageSetup take effect only with this flag on; otherwise the sheet prints
    // at its fixed scale.
    DefinirAttribut(ajuste, "fitToPage", QStringLiteral("1"));
    pugi::xml_node mise = EnfantOrdonne("pageSetup");
    DefinirAttribut(mise, "fitToWidth", QString::number(std::max(0, largeur)));
    DefinirAttribut(mise, "fitToHeight", QString::number(std::max(0, hauteur)));
}

// Puts the cursor on a single cell of the first view, creating the view if needed. Previous
// selections are all removed, as a view split into panes can hold several.
void TFeuilleXlsx::Selectionner(int ligne, int colonne) {
    if (!EstValide() || ligne < 1 || colonne < 1) {
        return;
    }
    pugi::xml_node vues = EnfantOrdonne("sheetViews");
    pugi::xml_node vue = vues.child("sheetView");
    if (!vue) {
        vue = vues.append_child("sheetView");
        vue.append_attribute("workbookViewId") = 0;
    }
    for (pugi::xml_node s = vue.child("selection"); s;) {
        pugi::xml_node suivante = s.next_sibling("selection");
        vue.remove_child(s);
        s = suivante;
    }
    pugi::xml_node s = vue.append_child("selection");
    const QString nom = NomCellule(ligne, colonne);
    DefinirAttribut(s, "activeCell", nom);
    DefinirAttribut(s, "sqref", nom);
}

// Marks or unmarks this sheet alone. When the active sheet changes, the caller must also unmark
// the previous one, or both stay selected as a group.
void TFeuilleXlsx::DefinirOngletActif(bool actif) {
    if (!EstValide()) {
        return;
    }
    pugi::xml_node vue = Racine().child("sheetViews").child("sheetView");
    // A sheet without a view is already unselected, so no view is created just to say so.
    if (!vue && !actif) {
        return;
    }
    if (!vue) {
        vue = EnfantOrdonne("sheetViews").append_child("sheetView");
        vue.append_attribute("workbookViewId") = 0;
    }
    vue.remove_attribute("tabSelected");
    if (actif) {
        vue.prepend_attribute("tabSelected") = 1;
    }
}

// Recomputes the used range from the cell references: B2 and D7 give B2:D7, a lone B2 gives B2,
// and a sheet without cells gives A1. Methods that add, move or remove cells must end with it.
void TFeuilleXlsx::MettreAJourDimension() {
    int l1 = 0, c1 = 0, l2 = 0, c2 = 0;
    for (pugi::xml_node r = Donnees().child("row"); r; r = r.next_sibling("row")) {
        for (pugi::xml_node c = r.child("c"); c; c = c.next_sibling("c")) {
            const TCellule ref = LireReference(Texte(c.attribute("r")));
            if (ref.ligne < 1 || ref.colonne < 1) {
                continue;
            }
            // Zero means that no cell has been met yet, as real rows and columns start at 1; a
            // plain minimum would stay at 0.
            l1 = l1 == 0 ? ref.ligne : std::min(l1, ref.ligne);
            c1 = c1 == 0 ? ref.colonne : std::min(c1, ref.colonne);
            l2 = std::max(l2, ref.ligne);
            c2 = std::max(c2, ref.colonne);
        }
    }
    pugi::xml_node dim = EnfantOrdonne("dimension");
    DefinirAttribut(dim, "ref", l1 == 0 ? QStringLiteral("A1") : EcrirePlage({l1, c1, l2, c2}));
}
