#pragma once

#include "TestDirs.h"

#include <QString>
#include <QTemporaryDir>

class TDatabase;
class TTable;

// A fresh management file copied from the built template, in a private folder.
class FichierTest {
public:
    explicit FichierTest(const QString& nom = QStringLiteral("DOS1_2009.MDB"));
    const QString& chemin() const { return m_chemin; }
    QString dossier() const { return m_dir.path(); }
    // Runs statements directly on the file (outside the engine under test).
    void executer(const QString& sql) const;
    // The first column of the first row, as text ("" for NULL).
    QString valeur(const QString& sql) const;

private:
    QTemporaryDir m_dir;
    QString m_chemin;
};

QString CheminModele();

// Runs statements on a file outside the program's engine; fails the test on error.
void ExecuterSur(const QString& chemin, const QString& sql);
// The first column of the first row as text ("" for NULL or no row).
QString ValeurDe(const QString& chemin, const QString& sql);

// Opens `db` on the file and binds the articles in code order with their movements as detail,
// as the stock window does; the tables are left closed.
void LierArticlesMouvements(TDatabase& db, const QString& chemin, TTable& articles, TTable& stock);
