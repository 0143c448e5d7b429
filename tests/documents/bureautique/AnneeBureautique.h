#pragma once

#include "ScriptedDialogs.h"
#include "TestDirs.h"
#include "UDB.h"
#include "UDocument.h"

#include <QTemporaryDir>

#include <memory>

class TListeDenrees;

// A demo year of the given organisation (`mouvements` movements) open in the data module, with
// a known organisation identity, the sheet on `jour`, and scripted dialogs (an unexpected
// message fails the test).
class AnneeBureautique {
public:
    AnneeBureautique(int organisme, const QDate& jour, int mouvements = 2500);
    ~AnneeBureautique();

    TListeDenrees& Liste();
    void Sql(const QString& statements);
    QVariant Valeur(const QString& sql);
    QString Fichier(const QString& nom) const { return m_sortie.filePath(nom); }
    qtest::ScriptedDialogs& Dialogues() { return *m_dialogues; }

private:
    qtest::ScopedHome m_home;
    QTemporaryDir m_dir;
    QTemporaryDir m_sortie;
    std::unique_ptr<Tfdb> m_module;
    std::unique_ptr<qtest::ScriptedDialogs> m_dialogues;
};

// A context that writes office documents to a given file, interactive or not.
class ContexteEssai final : public TContexteDocument {
public:
    ContexteEssai(TListeDenrees& liste, QString sortie, bool interactif)
        : m_liste(liste), m_sortie(std::move(sortie)), m_interactif(interactif) {}
    const TListeDenrees& Liste() const override;
    bool Montrer(TEtat&) override { return false; }
    bool Interactif() const override { return m_interactif; }
    QWidget* Parent() const override { return nullptr; }
    std::unique_ptr<IProgressionDocument> Progression() override {
        return std::make_unique<TProgressionMuette>();
    }
    QString FichierSortie() const override { return m_sortie; }

private:
    TListeDenrees& m_liste;
    QString m_sortie;
    bool m_interactif;
};

// Produced files are copied to $QORDA_GARDER_DOCUMENTS when it is set (to look at them).
void GarderDocument(const QString& fichier);

// Supplier 900 with invoice 77 (May 2009, 17 % tax) and `lignes` purchases on May 1, 2, …
// (the file's first article, quantity k + 1, price 10 + k). The first purchase has neither order
// number nor date, the second order number 0 with a date. Returns the total without tax.
double PreparerFacture(AnneeBureautique& annee, int lignes);
