#pragma once

#include "UPaquetOOXML.h"

#include <QDate>
#include <QString>

// A word-processor document made from a template (.docx): table cells are filled in memory and
// the result is written to a new file that the desktop opens.
class TMSWinWord {
public:
    // Reads the template; false when the file is missing, is not a word-processor document or
    // goes past the package's bounds. Erreur() then names the template and says why.
    bool OuvrirDocument(const QString& fichier);
    const QString& Erreur() const { return m_erreur; }
    // The text of a cell of a table of the body (all counted from 1, tables in document order).
    // The cell keeps its paragraph and character properties (right-to-left included); each line of
    // `texte` becomes a paragraph. Cells that do not exist are ignored.
    void EcrireCelluleTableau(int tableau, int ligne, const QString& texte, int colonne);
    QString LireCelluleTableau(int tableau, int ligne, int colonne);
    void TitreFenetre(const QString& texte);
    void DefinirJournee(const QDate& jour) { m_journee = jour; }

    // Saves into the user's documents folder under the title and day, then opens it (or says
    // where it is); the file written, empty when it could not be written.
    QString Afficher();
    bool Enregistrer(const QString& fichier);
    // The errno of the last Enregistrer that failed.
    int ErrnoEcriture() const { return m_paquet.ErrnoEcriture(); }

private:
    TPaquetOOXML m_paquet;
    QString m_erreur;
    QString m_titre;
    QDate m_journee;
};
