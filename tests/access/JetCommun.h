#pragma once

#include <QString>
#include <QStringList>

// The committed Access fixtures (tests/files/jet) and what the tests compare them with.
QString Fixture(const QString& nom); // "courante.mdb", "sources/v20090606.sql", ...
// A new SQLite file at `chemin` made by running a script of tests/files/jet/sources.
void SqliteDepuisScript(const QString& script, const QString& chemin);
// Every row of a table, in stored order, each value written with its SQLite type.
QStringList Lignes(const QString& fichier, const QString& table);
QStringList TablesDe(const QString& fichier);
QString Valeur(const QString& fichier, const QString& sql);
// The names in a folder (hidden ones too), sorted.
QStringList Contenu(const QString& dossier);
