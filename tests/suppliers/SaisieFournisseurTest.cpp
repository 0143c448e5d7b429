// A supplier typed by keyboard is never lost to a date or bank details typed the short way.

#include "FichierGestion.h"
#include "Saisie.h"
#include "TestDirs.h"
#include "UBankRef.h"
#include "UCleRIB.h"
#include "UFFournisseur.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace qtest;

namespace {

// Members are built in declaration order and destroyed in reverse, and the order matters here:
// home stands before f, m is a reference taken from f, and ref is built from paths that dir
// supplies.
class SaisieFournisseur : public testing::Test {
protected:
    ScopedHome home;
    FichierGestion f;
    Tfdb& m = f.module();
    // The bank editor's referential, empty, of this test alone.
    QTemporaryDir dir;
    TBankRef ref{dir.filePath(QStringLiteral("aucun")), dir.filePath(QStringLiteral("local"))};
};

TEST_F(SaisieFournisseur, BirthDateIsReadLikeTheDayBoxAndAnUnreadableOneKeepsTheSupplier) {
    struct Cas {
        const char* texte;
        const char* stocke; // empty: refused where typed
    };
    // Expected code_four of the supplier being added: 1 for the first case, 5 for the last.
    // Refused dates count too, since those suppliers are saved once the date is mended.
    int code = 0;
    // Day comes first, then month, then year, with or without slashes. A two-digit year of 70
    // gives 1970 and 09 gives 2009. 31/2/70 has the right shape but names no real day, and 3-2 has
    // no year.
    for (const Cas& c : {Cas{"3/2/70", "1970-02-03"}, Cas{"03021970", "1970-02-03"},
                         Cas{"030209", "2009-02-03"}, Cas{"31/2/70", ""}, Cas{"3-2", ""}}) {
        ++code;
        // The script is queued before EditerFournisseur is called, because the editor opens inside
        // that call. It captures c by reference, so it has to run within the same turn of the
        // loop.
        f.dialogues().answerForm([&](QDialog& d) {
            return piloter(d, [&](QDialog& d) {
                taper(enfant<QLineEdit>(d, "DBE_nom_prenom"), QStringLiteral("SARL BLE"));
                taper(enfant<QLineEdit>(d, "DBE_daten"), QString::fromLatin1(c.texte));
                taper(enfant<QLineEdit>(d, "DBE_tel"), QStringLiteral("021 00 00 01"));
                auto* ok = enfant<QPushButton>(d, "BOk");
                if (*c.stocke == 0) {
                    EXPECT_FALSE(ok->isEnabled()) << c.texte;
                    auto* raison = d.findChild<QLabel*>(QStringLiteral("raison_DBE_daten"));
                    // A failing ASSERT returns from this inner lambda only, which must therefore
                    // return void; the test body still goes on to the checks after
                    // EditerFournisseur.
                    ASSERT_NE(raison, nullptr) << c.texte;
                    EXPECT_TRUE(raison->isVisible());
                    EXPECT_EQ(raison->text(), QStringLiteral("Date invalide : jj/mm/aaaa"));
                    // Enter on OK, the default button: the editor stays with what was typed.
                    ok->setFocus();
                    touche(Qt::Key_Return);
                    ASSERT_TRUE(d.isVisible()) << c.texte;
                    EXPECT_EQ(enfant<QLineEdit>(d, "DBE_tel")->text(),
                              QStringLiteral("021 00 00 01"));
                    // Mended, it saves.
                    taper(enfant<QLineEdit>(d, "DBE_daten"), QStringLiteral("28/2/70"));
                    EXPECT_FALSE(raison->isVisible());
                }
                EXPECT_TRUE(ok->isEnabled()) << c.texte;
                ok->click();
            });
        });
        EXPECT_TRUE(EditerFournisseur(true)) << c.texte;
        // Date and phone are compared as one string. 3/2/70 gives 1970-02-03/021 00 00 01 under
        // code 1; 31/2/70, mended to 28/2/70, gives 1970-02-28/021 00 00 01 under code 4.
        EXPECT_EQ(f.valeur(QStringLiteral("select daten||'/'||tel from fournisseur where "
                                          "code_four=%1")
                               .arg(code)),
                  QString::fromLatin1(*c.stocke ? c.stocke : "1970-02-28") +
                      QStringLiteral("/021 00 00 01"))
            << c.texte;
    }
    // Nothing but the editors was shown: no message in another language after closing.
    for (const Asked& a : f.dialogues().asked()) {
        EXPECT_EQ(a.kind, Asked::Form) << a.text.toStdString();
    }
}

TEST_F(SaisieFournisseur, BankPartsReachTheBankEditorWithTheirZeros) {
    // The key is computed from the padded parts, 3, 5 and 10 digits wide, while the test types
    // only 1, 42 and 1234567. It is accepted only if the editor receives them padded the same way.
    const QString cle =
        CleRIB(QStringLiteral("001"), QStringLiteral("00042"), QStringLiteral("0001234567"));
    f.dialogues().answerForm([&](QDialog& d) {
        return piloter(d, [&](QDialog& d) {
            taper(enfant<QLineEdit>(d, "DBE_nom_prenom"), QStringLiteral("SARL BLE"));
            taper(enfant<QLineEdit>(d, "DBE_code_banque"), QStringLiteral("1"));
            taper(enfant<QLineEdit>(d, "DBE_code_agence"), QStringLiteral("42"));
            taper(enfant<QLineEdit>(d, "DBE_num_compte"), QStringLiteral("1234567"));
            taper(enfant<QLineEdit>(d, "DBE_cle_controle"), cle);
            // Queued from inside the first script, because the bank editor opens while the
            // supplier editor is still running, and before the Return key that opens it.
            f.dialogues().answerForm([&](QDialog& rib) {
                return piloter(rib, [&](QDialog& r) {
                    EXPECT_EQ(enfant<QLineEdit>(r, "EBanque")->text(), QStringLiteral("001"));
                    EXPECT_EQ(enfant<QLineEdit>(r, "EAgence")->text(), QStringLiteral("00042"));
                    EXPECT_EQ(enfant<QLineEdit>(r, "ECompte")->text(),
                              QStringLiteral("0001234567"));
                    EXPECT_EQ(enfant<QLineEdit>(r, "ECle")->text(), cle);
                    EXPECT_TRUE(enfant<QPushButton>(r, "BOk")->isEnabled());
                    // A right key: no word of invalid details beside the enabled Ok.
                    EXPECT_FALSE(enfant<QLabel>(r, "LNomAgenceCtrl")
                                     ->text()
                                     .contains(QStringLiteral("Invalide")));
                    // Picks a key that is sure to be wrong: 01, or 02 when the right key happens
                    // to be 01.
                    taper(enfant<QLineEdit>(r, "ECle"), cle == QStringLiteral("01")
                                                            ? QStringLiteral("02")
                                                            : QStringLiteral("01"));
                    EXPECT_FALSE(enfant<QPushButton>(r, "BOk")->isEnabled());
                    EXPECT_EQ(enfant<QLabel>(r, "LNomAgenceCtrl")->text(),
                              QStringLiteral("Coordonnée Bancaire Invalide"));
                    // The right key is put back first, since a wrong one disables OK and a click
                    // on a disabled button does nothing.
                    taper(enfant<QLineEdit>(r, "ECle"), cle);
                    enfant<QPushButton>(r, "BOk")->click();
                });
            });
            // Reached by Tab from the key, as the bank details are typed.
            enfant<QLineEdit>(d, "DBE_cle_controle")->setFocus();
            touche(Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), enfant<QPushButton>(d, "BEditerRIB"));
            touche(Qt::Key_Return);
            enfant<QPushButton>(d, "BOk")->click();
        });
    });
    ASSERT_TRUE(EditerFournisseur(true));
    // The columns hold the padded parts, 001, 00042 and 0001234567 joined, then the key. No where
    // clause is needed, as this test adds a single supplier.
    EXPECT_EQ(f.valeur(QStringLiteral("select code_banque||code_agence||num_compte||cle_controle "
                                      "from fournisseur")),
              QStringLiteral("001000420001234567") + cle);
}

} // namespace
