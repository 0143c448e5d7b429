#pragma once

#include "ScriptedDialogs.h"
#include "UDB.h"

#include <QDate>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace qtest {

// A management file made from the template for one test: an options row for the year, the
// seven categories, and whatever rows the test adds; opened by a data module of its own.
// Unexpected message boxes (a failed query) fail the test through the scripted dialogs.
class FichierGestion {
public:
    // Makes a file at the path it is given; returns the error, empty when the file is made.
    using Createur = std::function<QString(const QString& chemin)>;

    explicit FichierGestion(int gestion = 2009, bool avecCategories = true, int organisme = 1);
    // A file of year `gestion` made by `creer` (the demo generator, say), opened as it is.
    FichierGestion(const Createur& creer, int gestion);
    ~FichierGestion();

    const QString& chemin() const { return m_chemin; }
    // The file's private folder, for whatever else the test writes.
    QString dossier() const { return m_dir.path(); }
    Tfdb& module() { return *m_module; }
    ScriptedDialogs& dialogues() { return m_dialogues; }

    // Runs statements on the open file (the test fails when one is refused).
    void sql(const QString& statements);
    // The first column of each row, as text ("" for NULL), rows joined by "|".
    QString lire(const QString& sql);
    // The first column of the first row, as text ("" for NULL or no row).
    QString valeur(const QString& sql);
    void article(int code, const QString& designation, double qt31dec, double pu31dec);
    void mouvement(int num, int code, int nat, const QDate& jour, double quantite, double pu);
    void effectif(const QDate& jour, int categ, int m1, int m2, int m3, int m4);
    void menu(const QDate& jour, const QString& m1, const QString& m2, const QString& m3,
              const QString& m4);

    // Closes the module (to let another program read the file) and opens it again.
    void fermer();
    void rouvrir();

private:
    QStringList premiereColonne(const QString& sql);

    QTemporaryDir m_dir;
    QString m_chemin;
    ScriptedDialogs m_dialogues;
    std::unique_ptr<Tfdb> m_module;
};

// A day of the test year.
inline QDate J(int jour, int mois, int annee = 2009) {
    return QDate(annee, mois, jour);
}

} // namespace qtest
