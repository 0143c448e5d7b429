#pragma once

#include "TDataSet.h"

// Guarded reads of one field of the current row: false (and `out` unchanged) when the field is
// missing, empty or not convertible, so the caller keeps its default.
bool LireEntier(const TDataSet& ds, const QString& field, int& out);
bool LireEntier(const TDataSet& ds, const QString& field, qint64& out);
bool LireReel(const TDataSet& ds, const QString& field, double& out);
bool LireTexte(const TDataSet& ds, const QString& field, QString& out);
bool LireDate(const TDataSet& ds, const QString& field, QDate& out);
