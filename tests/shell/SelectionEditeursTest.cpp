// Whichever key brings the focus into a box of an editor, its whole text is selected, so what a
// fast typist types next replaces it.

#include "FichierGestion.h"
#include "Saisie.h"
#include "TestDirs.h"
#include "UBankRef.h"
#include "UCVSaisie.h"
#include "UFEffectifs.h"
#include "UFFacture.h"
#include "UFIdentiteOrganisme.h"
#include "UFPersonne.h"
#include "UFRIB.h"
#include "UUsers.h"
#include "mensuels/UFEtat_mensuel.h"

#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qtest;

namespace {

// One row of the table the test runs through. preparer may be null when the editor needs no data
// of its own; ouvrir is called for each row.
struct Editeur {
    const char* nom;
    std::function<void(FichierGestion&)> preparer;
    // Opens the editor; the form script is already queued.
    std::function<void(FichierGestion&)> ouvrir;
    // The first and the last box of the Enter and arrow path; empty when the editor has none
    // (Enter there presses the default button).
    const char* premier;
    const char* dernier;
};

// Every way in, on one open editor; the ways that entered no box are returned as failures too.
void Parcourir(QDialog& d, const Editeur& c) {
    // The window has to be active first, since Qt gives the keyboard focus to a box only in the
    // active window.
    EXPECT_TRUE(Activer(d));
    auto* annuler = d.findChild<QPushButton*>(QStringLiteral("BAnnuler"));
    ASSERT_NE(annuler, nullptr);
    // The starting widget is given the focus with the mouse reason, so that setting the start is
    // not itself taken for an entry by the keyboard.
    const auto partir = [&d](const char* nom) {
        auto* w = d.findChild<QWidget*>(QString::fromLatin1(nom));
        EXPECT_NE(w, nullptr) << nom;
        if (w) {
            w->setFocus(Qt::MouseFocusReason);
        }
    };
    struct Voie {
        int cle;
        Qt::KeyboardModifiers mods;
        const char* depart;
    };
    // From "Annuler", Tab goes forward and Backtab backward, so the chain of boxes is entered from
    // both of its ends.
    QList<Voie> voies{{Qt::Key_Tab, Qt::NoModifier, "BAnnuler"},
                      {Qt::Key_Backtab, Qt::ShiftModifier, "BAnnuler"}};
    // Tests for an empty string, not for a null pointer: a row without an Enter path must give ""
    // for both names.
    if (*c.premier) {
        // Up starts from the last box because it walks the path backward; the other three keys
        // start from the first. Enter on the keypad and Return are distinct keys in Qt, so both
        // are tried.
        voies << Voie{Qt::Key_Down, Qt::NoModifier, c.premier}
              << Voie{Qt::Key_Up, Qt::NoModifier, c.dernier}
              << Voie{Qt::Key_Enter, Qt::KeypadModifier, c.premier}
              << Voie{Qt::Key_Return, Qt::NoModifier, c.premier};
    }
    QStringList manques;
    for (const Voie& v : voies) {
        partir(v.depart);
        QStringList entres;
        // The call returns the boxes whose text was not selected and fills entres with those it
        // entered.
        manques << SelectionsManquees(d, v.cle, v.mods, entres);
        // Without this check a key that enters no box would pass, having no failure to report.
        EXPECT_GE(entres.size(), 1) << c.nom << " key " << v.cle;
    }
    QStringList entres;
    manques << MnemoniquesSansSelection(d, entres);
    EXPECT_TRUE(manques.isEmpty()) << c.nom << ": " << manques.join(u',').toStdString();
    // The editor is modal: it must be closed here, or the call that opened it would not return.
    if (d.isVisible()) {
        annuler->click();
    }
}

class SelectionEditeurs : public testing::Test {
protected:
    // The keyboard handling under test is installed by this call, before any editor is created.
    void SetUp() override { InstallerSaisieClavier(); }

    // The order of the members counts: ref is built from paths inside dir, so dir has to come
    // before it and is destroyed after it.
    ScopedHome home;
    QTemporaryDir dir;
    TBankRef ref{dir.filePath(QStringLiteral("aucun")), dir.filePath(QStringLiteral("local"))};
};

TEST_F(SelectionEditeurs, EveryWayIntoEveryBoxSelectsItsText) {
    const QList<Editeur> editeurs = {
        {"invoice",
         [](FichierGestion& f) {
             f.sql(
                 QStringLiteral("insert into fournisseur (code_four, nom_prenom) values (7, 'A')"));
             f.module().db_fournisseur.Refresh();
             // The invoice is entered for the current supplier, so the row just inserted is made
             // current. A failed ASSERT leaves this lambda only, not the whole test.
             ASSERT_TRUE(f.module().db_fournisseur.Locate(QStringLiteral("code_four"), {7}));
         },
         [](FichierGestion&) { EditerFacture(true); }, "DBE_NUM_FACTURE", "DBE_OBS"},
        {"bank details", nullptr,
         [](FichierGestion&) {
             QString rib = QStringLiteral("00100042000123456712");
             EditerRIB(rib, false);
         },
         "EBanque", "ECle"},
        {"hospitalised person", nullptr, [](FichierGestion&) { EditerPersonne(true); }, "DBENom",
         "DBEM4"},
        {"new user", nullptr,
         // The user list first (scripted below), its "Ajouter" opening the user's editor.
         [](FichierGestion& f) { GererUtilisateurs(f.module()); }, "", ""},
        {"new password", nullptr,
         [](FichierGestion&) { SaisirNouveauMotDePasse(QString(), QStringLiteral("ALI")); },
         "Edit2", "Edit3"},
        {"identity of the establishment", nullptr,
         [](FichierGestion&) { EditerIdentiteOrganisme(); }, "EMinistere_fr", "ELigneTutelleAR"},
        {"monthly statement",
         [](FichierGestion& f) {
             // The first value is the month, 3, the one SaisirEtatMensuel opens below.
             f.sql(
                 QStringLiteral("insert into etat_mensuel values (3, 5, 6, 7, 8, 9, 10, 11, 12)"));
         },
         [](FichierGestion&) { SaisirEtatMensuel(3); }, "DBE_dep_mois", "DBE_total_depense"},
    };
    for (const Editeur& c : editeurs) {
        SCOPED_TRACE(c.nom);
        // A new file for each editor, so that rows inserted for one are not there for the next.
        FichierGestion f;
        if (c.preparer) {
            c.preparer(f);
        }
        // This editor is reached through another dialog, so the scripts are nested. The inner one
        // is queued before "Ajouter" is clicked, because the click opens the editor and runs it.
        // QByteArray compares the characters; a plain == on c.nom would compare pointers.
        if (QByteArray(c.nom) == "new user") {
            f.dialogues().answerForm([&](QDialog& liste) {
                EXPECT_TRUE(Activer(liste));
                f.dialogues().answerForm([&](QDialog& d) {
                    Parcourir(d, c);
                    // Parcourir has closed the dialog by then, so its result is already set and is
                    // handed back unchanged.
                    return d.result();
                });
                enfant<QPushButton>(liste, "BAjouter")->click();
                enfant<QPushButton>(liste, "BAnnuler")->click();
                return liste.result();
            });
        } else {
            f.dialogues().answerForm([&](QDialog& d) {
                Parcourir(d, c);
                return d.result();
            });
        }
        // Comes last: the editor runs modally and the script queued above is played before the
        // call returns.
        c.ouvrir(f);
        EXPECT_TRUE(f.dialogues().scriptDone()) << f.dialogues().transcript().toStdString();
    }
}

} // namespace
