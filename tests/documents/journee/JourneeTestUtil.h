#pragma once

#include "FichierGestion.h"
#include "TestDirs.h"
#include "UDocument.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace qtest {

// The text of one page laid out as printed (pdftotext -layout); when `largeurMm` is given, only
// the strip of that width starting `xMm` from the page's left edge (the sheet's table without
// its right-hand block, one half of the crédence sheet).
QString TexteMisEnPage(const QString& pdf, int page, double largeurMm = 0, double xMm = 0);

// A row of the daily sheet as read back: its label and its eight printed figures.
struct LigneLue {
    QString libelle;
    QStringList valeurs;
};
// The rows (labels "NN-…") and the carried and totals lines of a page of the sheet.
struct PageFeuilleLue {
    QList<LigneLue> lignes;
    QList<LigneLue> report;
    QList<LigneLue> totaux;
};
PageFeuilleLue LirePageFeuille(const QString& texte);

// The organisation printed by these tests.
void IdentiteDeTest();

// Runs a document of the day's family on `jour` of the open file into a PDF of `dossier`.
struct Produit {
    bool ok = false;
    QString pdf;
    int pages = 0;
    QString erreur;
};
Produit ProduireDocument(TTypeDocument type, const QDate& jour, const QString& dossier,
                         const QDate& faitLe = {});

} // namespace qtest
