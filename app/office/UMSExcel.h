#pragma once

#include "UFeuilleXlsx.h"
#include "UPaquetOOXML.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>

// A spreadsheet made from a template (.xlsx): the template is read whole, its cells, rows and
// print set-up are changed in memory, and the result is written to a new file that the desktop
// opens. The operations are those the documents call on a spreadsheet application.
class TMSExcel {
public:
    // Drops whatever was held. There is no application to reach: always true.
    bool Connecter();
    // Reads the template; false when the file is missing, is not a workbook or goes past the
    // package's bounds. Erreur() then names the template and says why.
    bool OuvrirModele(const QString& fichier);
    QString Modele() const { return m_modele; }
    // Makes the sheet the current and selected one; later writes go to it. False (and Erreur()
    // naming the template) when the template has no such readable sheet.
    bool ChoisirFeuille(const QString& nom);
    const QString& Erreur() const { return m_erreur; }

    // Writes `valeur` (numbers as numbers, anything else as text) into the cell `reference`
    // ("B7") moved `decalage` rows down. Unreadable references are ignored.
    void EcrireCellule(const QString& reference, const QVariant& valeur, int decalage = 0);
    // The same by row and column numbers.
    void Cellule(int ligne, int colonne, const QVariant& valeur);
    // Rows "23:23", "24:33" or a row number, copied onto rows from `cible` on.
    void CopierLignes(const QString& source, const QString& cible);
    void CopierLignes(const QString& source, int cible);
    // Rows removed, everything below moving up; the print area and other names follow.
    void SupprimerLignes(const QString& lignes);
    // `nombre` empty rows inserted above row `avant`, everything below moving down; formulas,
    // the print area and other names follow, and a range spanning the insertion grows.
    void InsererLignes(int avant, int nombre);
    // The last row of the current sheet that holds a cell.
    int DerniereLigne();
    // Makes a cell the active one ("A1").
    void SelectionnerCellule(int ligne, int colonne);
    // A page break above the active cell's row.
    void SautDePage();
    // The print area of the current sheet, such as "$A$1:$AB$40".
    void ZoneImpression(const QString& plage);
    // Rows printed again at the top of every page, such as "$5:$6".
    void TitresImpression(const QString& lignes);
    // The current sheet printed scaled to `largeur` pages across and `hauteur` down (0: as many
    // as needed).
    void AjusterAuxPages(int largeur, int hauteur);
    // The document's title (shown by the office suite as its window title).
    void TitreFenetre(const QString& texte);
    // The day the document is about, used in the file name Afficher gives.
    void DefinirJournee(const QDate& jour) { m_journee = jour; }

    // Saves into the user's documents folder under the title and day, then opens it on the
    // desktop (or says where it is); the file written, empty when it could not be written.
    QString Afficher();
    // Saves to the given file (tests, the command line).
    bool Enregistrer(const QString& fichier);
    // The errno of the last Enregistrer that failed.
    int ErrnoEcriture() const { return m_paquet.ErrnoEcriture(); }
    void Liberer();

    // The text or number a cell holds now (shared, inline strings and numbers).
    QString LireCellule(const QString& reference);
    int LigneActive() const { return m_ligneActive; }

private:
    TFeuilleXlsx Feuille();
    QString PartieFeuille(const QString& nom);
    int IndexFeuille(const QString& nom);
    void AjusterNomsApresSuppression(int premiere, int nombre);
    // Names, and the formulas of the other sheets that point into the current one, through
    // `changer` (the formula, the current sheet's name, whether unprefixed means that sheet).
    void AjusterReferencesAilleurs(
        const std::function<QString(const QString&, const QString&, bool)>& changer);
    // What the saved file must say so that the office suite computes every formula on opening.
    void DemanderCalculAuChargement();
    // Sets the workbook's name `nom` local to the current sheet ("_xlnm.Print_Area").
    void DefinirNomFeuille(const char* nom, const QString& plage);

    TPaquetOOXML m_paquet;
    QString m_erreur;
    QString m_modele;
    QString m_feuille;
    QString m_titre;
    QDate m_journee;
    int m_ligneActive = 1;
    int m_colonneActive = 1;
};
