#pragma once

#include <QString>

class Tfdb;

// "DOS" + n + "_" + year + ".MDB" in `dossier`, n the smallest positive number not yet used.
QString NomFichierParDefaut(const QString& dossier, const QString& annee);
// The old file's full name + ".bak." + n, n the smallest positive number not yet used.
QString NomCopieSecours(const QString& fichier);

// Fills a freshly copied template with the starting lists of organisation `organisme` and its
// options row for `annee` (a whole number: anything else leaves the options row out).
// `faita` is the institution's place name.
void prepare_nouveau_dossier(Tfdb& module, int organisme, const QString& annee,
                             const QString& faita);
