#pragma once

#include "ScriptedDialogs.h"
#include "TestDirs.h"
#include "UCVFichiers.h"
#include "UCVLib.h"
#include "UDB.h"
#include "UGestionFichiers.h"
#include "UServicesOuverture.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

// What the main window is told by the file operations.
struct FenetreTemoin final : IFenetreOuverture {
    int listes = 0, ouvertures = 0, deconnexions = 0, abandons = 0, nouvellesGestions = 0;
    QString chemin;
    void CreerListeDenrees() override {
        ++listes;
        fdb->SetListeDenrees(std::make_unique<TListeDenreesTemoin>());
    }
    void Ouvert(const QString& c) override {
        ++ouvertures;
        chemin = c;
    }
    void Deconnecte() override { ++deconnexions; }
    void Abandonne() override { ++abandons; }
    void NouvelleGestionCreee() override { ++nouvellesGestions; }

    struct TListeDenreesTemoin final : IListeDenrees {
        QDate WorkingDate() const override { return fdb->ValidateDate(QDate::currentDate()); }
        void Recompute(int) override {}
        void ShowSheetFigures() override {}
        bool QuantitesJour(int, double&, double&, double&) const override { return false; }
    };
};

// A private data folder, the utility library, a data module and the file operations wired to
// the real forms, which the tests drive through the scripted dialogs.
class EnvironnementFichiers : public ::testing::Test {
protected:
    EnvironnementFichiers() {
        DefinirDossierProgramme(qtest::binDir());
        progressions = 0;
        services = ServicesOuverture(nullptr);
        auto reel = services.OuvrirProgression;
        services.OuvrirProgression = [this, reel] {
            ++progressions;
            return reel();
        };
        gestion = std::make_unique<TGestionFichiers>(module, services, &fenetre);
    }

    QString Bases() const { return home.path() + QStringLiteral("/databases"); }

    qtest::ScopedHome home;
    TCVLib lib{TImprimantesSysteme{}};
    Tfdb module;
    FenetreTemoin fenetre;
    TServicesOuverture services;
    int progressions = 0;
    std::unique_ptr<TGestionFichiers> gestion;
};

// Presses a button of a form the way a user does.
inline int Cliquer(QDialog& d, const char* bouton) {
    auto* b = d.findChild<QPushButton*>(QString::fromLatin1(bouton));
    EXPECT_NE(b, nullptr) << bouton;
    if (b) {
        QTest::mouseClick(b, Qt::LeftButton);
    }
    return d.result();
}
