#pragma once

#include <QString>

#include <pugixml.hpp>

// One worksheet part of a workbook, changed in place: cells, whole rows, merged cells, page
// breaks, selection. Row and column numbers are 1-based.
class TFeuilleXlsx {
public:
    explicit TFeuilleXlsx(pugi::xml_document* doc) : m_doc(doc) {}

    bool EstValide() const { return m_doc && Racine(); }

    // Text as an inline string, numbers as numbers; the cell keeps its style (or takes its row's
    // or column's style when new) and loses any formula it had.
    void EcrireTexte(int ligne, int colonne, const QString& texte);
    void EcrireNombre(int ligne, int colonne, double valeur);

    // Rows premiere..derniere copied over the rows from `cible` on, with their heights, styles,
    // values and merged cells; what the target rows held is replaced.
    void CopierLignes(int premiere, int derniere, int cible);
    // Rows premiere..derniere removed; everything below moves up (cells, formulas, merged cells,
    // page breaks, the used range).
    void SupprimerLignes(int premiere, int derniere);
    // `nombre` empty rows inserted above row `avant`: everything from it on moves down (cells,
    // formulas, merged cells, page breaks, the used range), and formulas over a range that spans
    // the insertion take the new rows in.
    void InsererLignes(int avant, int nombre);
    // Shared formulas (one formula written once for a block of cells, as Excel saves them)
    // written out in each cell, so that a copied, moved or added row keeps its own formula.
    void DevelopperFormulesPartagees();
    // Formula cells lose the result the file kept, so that the office suite computes it.
    void OterResultatsDesFormules();
    // The last row that holds a cell, 0 when none.
    int DerniereLigne() const;
    // A manual page break above `ligne` (the row starts a new page).
    void SautDePageAvant(int ligne);
    // Printed scaled to fit `largeur` pages across and `hauteur` down (0: as many as needed).
    void AjusterAuxPages(int largeur, int hauteur);
    // The active cell, and whether this sheet is the selected tab.
    void Selectionner(int ligne, int colonne);
    void DefinirOngletActif(bool actif);

    // Reads a cell written here or an inline string/number of the template (tests, checks).
    QString Valeur(int ligne, int colonne) const;

private:
    pugi::xml_node Racine() const { return m_doc->document_element(); }
    pugi::xml_node Donnees() const;
    pugi::xml_node Ligne(int ligne, bool creer);
    pugi::xml_node Cellule(int ligne, int colonne, bool creer);
    pugi::xml_node EnfantOrdonne(const char* nom);
    void OterFusionsSur(int premiere, int derniere);
    void CompterFusions();
    void MettreAJourDimension();

    pugi::xml_document* m_doc;
};
