#pragma once

#include "TestDirs.h"

#include <QString>
#include <QTemporaryDir>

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
