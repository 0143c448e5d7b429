#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// Moving between sheets: the days that have movements, plus today when it lies in the
// management year, plus the sheet's own day, without duplicates and in ascending order.
// `joursMouvements` holds the distinct days of the movements (invalid ones are left out).
QStringList ListeFeuilles(const QList<QDate>& joursMouvements, const QDate& aujourdhui, int gestion,
                          const QDate& jour);

// The sheet `pas` places (-1 or +1) away from `jour` in that list; nothing past either end.
std::optional<QDate> FeuilleVoisine(const QStringList& feuilles, const QDate& jour, int pas);

// The file of the neighbouring management year: every occurrence of the year's digits in the
// file name (not the folder) replaced by those of `gestion + pas`, in the same folder. Empty
// when the name does not hold the year.
QString FichierAnneeVoisine(const QString& chemin, int gestion, int pas);
