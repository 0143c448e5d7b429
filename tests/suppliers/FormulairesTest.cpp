/*
 * Drives the supplier, invoice and bank-detail editors through their widgets and compares what
 * reaches the database. The pattern is the same throughout: a handler is handed to the scripted
 * dialogs first, then the editor is called; it blocks in its form while the handler types, checks
 * and presses buttons, and the return value and stored rows are examined afterwards. Two fixtures
 * carry the state: one around a management file with its datasets, one around a bank referential
 * written anew for each test.
 */
#include "FichierGestion.h"
#include "Saisie.h"
#include "TestDirs.h"
#include "UBankRef.h"
#include "UFFacture.h"
#include "UFFournisseur.h"
#include "UFRIB.h"
#include "UMotDePasseReferentiel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <map>

using namespace qtest;

namespace {

// Names the widget that holds the focus, then sends it Return, pas times over, and returns the
// names joined by commas. Return also goes to the last widget named, so a walk that ends on BOk
// presses that button as well.
QString parcours(int pas) {
    QStringList vus;
    for (int i = 0; i < pas; ++i) {
        QWidget* w = QApplication::focusWidget();
        vus << (w ? w->objectName() : QStringLiteral("?"));
        QTest::keyClick(w, Qt::Key_Return);
    }
    return vus.join(u',');
}

class Fournisseurs : public testing::Test {
protected:
    // Members are built in this order and destroyed in reverse: the home folder must be in place
    // before the management file opens, and m refers into f.
    ScopedHome home;
    FichierGestion f;
    Tfdb& m = f.module();

    // Called after rows have changed outside these two datasets, so that Locate and FieldByName
    // work on the present rows.
    void relire() {
        m.db_fournisseur.Refresh();
        m.db_FACTURES.Refresh();
    }
};

TEST_F(Fournisseurs, SupplierTypedInOrderKeepsEveryTextAsTyped) {
    const QString texte = QStringLiteral("L'AMI; 50% \"X\"");
    f.dialogues().answerForm([&](QDialog& d) {
        return piloter(d, [&](QDialog& d) {
            EXPECT_EQ(enfant<QTabWidget>(d, "PageControl1")->tabText(0),
                      QStringLiteral("Ajouter Fournisseur"));
            // The table is empty, so the first code proposed is 1.
            EXPECT_EQ(enfant<QLineEdit>(d, "DBE_code_four")->text(), QStringLiteral("1"));
            enfant<QLineEdit>(d, "DBE_code_four")->setFocus();
            // Twenty names, the last being BOk, so the final Return presses it; the handler clicks
            // no button itself, and the texts are typed after the walk.
            EXPECT_EQ(parcours(20),
                      QStringLiteral("DBE_code_four,DBE_nom_prenom,DBE_daten,DBE_villen,"
                                     "DBE_adresse,DBE_c_postal,DBE_ville,DBE_tel,DBE_fax,"
                                     "DBE_n_regc,DBE_codefisc,DBE_n_impot,DBE_rsociale,"
                                     "DBE_specialite,DBE_code_banque,DBE_code_agence,"
                                     "DBE_num_compte,DBE_cle_controle,DBE_montant_max,BOk"));
            // Typed in small letters and read back below as AHMED, with the part after it
            // unchanged.
            taper(enfant<QLineEdit>(d, "DBE_nom_prenom"), QStringLiteral("ahmed; 12/03/2009"));
            taper(enfant<QLineEdit>(d, "DBE_adresse"), texte);
            taper(enfant<QLineEdit>(d, "DBE_rsociale"), QStringLiteral("شركة النور"));
            taper(enfant<QLineEdit>(d, "DBE_montant_max"), QStringLiteral("1500.5"));
        });
    });
    // Enter on "Accepter" (focused last) accepts.
    EXPECT_TRUE(EditerFournisseur(true));
    EXPECT_EQ(f.valeur(QStringLiteral("select nom_prenom from fournisseur")),
              QStringLiteral("AHMED; 12/03/2009"));
    EXPECT_EQ(f.valeur(QStringLiteral("select adresse from fournisseur")), texte);
    EXPECT_EQ(f.valeur(QStringLiteral("select rsociale from fournisseur")),
              QStringLiteral("شركة النور"));
    EXPECT_EQ(f.valeur(QStringLiteral("select montant_max from fournisseur")),
              QStringLiteral("1500.5"));

    // Queued beforehand, since the deletion asks its question before it returns.
    f.dialogues().answer(QMessageBox::Ok);
    EXPECT_TRUE(Action_supprimer_four());
    EXPECT_EQ(f.dialogues().asked().back().text,
              QStringLiteral(" Voulez-vous  Confirmer la Suppression du Fournisseur "
                             "1-AHMED; 12/03/2009    ? "));
    EXPECT_EQ(f.valeur(QStringLiteral("select count(*) from fournisseur")), QStringLiteral("0"));
}

TEST_F(Fournisseurs, EveryTextBoxStoresTrickyTextsAsTyped) {
    // Quotes, semicolons, percent signs, a date and Arabic, cut to each column's width.
    const QString base = QStringLiteral("A'B;%\"12/03/2009 نور %1 ;");
    // Column names; with DBE_ in front they name the boxes, so one list serves both the typing and
    // the queries.
    const char* champs[] = {"nom_prenom", "villen",  "adresse",  "c_postal",
                            "ville",      "tel",     "fax",      "n_regc",
                            "codefisc",   "n_impot", "rsociale", "specialite"};
    std::map<QString, QString> tapes;
    f.dialogues().answerForm([&](QDialog& d) {
        return piloter(d, [&](QDialog& d) {
            for (const char* c : champs) {
                auto* e = d.findChild<QLineEdit*>(QStringLiteral("DBE_") + QString::fromLatin1(c));
                EXPECT_NE(e, nullptr) << c;
                // Cut to what the box admits, so that the stored text can be compared in full. The
                // %1 in it would be replaced if the text were used as a pattern for QString::arg.
                const QString t = base.left(e->maxLength());
                taper(e, t);
                tapes[QString::fromLatin1(c)] = t;
            }
            enfant<QPushButton>(d, "BOk")->click();
        });
    });
    ASSERT_TRUE(EditerFournisseur(true));
    for (const auto& [champ, texte] : tapes) {
        EXPECT_EQ(f.valeur(QStringLiteral("select ") + champ + QStringLiteral(" from fournisseur")),
                  texte)
            << champ.toStdString();
    }
    // The invoice note too.
    relire();
    // The base text has 25 characters, so this takes it whole.
    const QString note = base.left(40);
    f.dialogues().answerForm([&](QDialog& d) {
        return piloter(d, [&](QDialog& d) {
            taper(enfant<QLineEdit>(d, "DBE_OBS"), note);
            enfant<QPushButton>(d, "BOk")->click();
        });
    });
    ASSERT_TRUE(EditerFacture(true));
    EXPECT_EQ(f.valeur(QStringLiteral("select obs from factures")), note);
}

TEST_F(Fournisseurs, BankDetailsFromTheRibEditorAreStoredAtOnce) {
    f.dialogues().answerForm([&](QDialog& d) {
        return piloter(d, [&](QDialog& d) {
            taper(enfant<QLineEdit>(d, "DBE_nom_prenom"), QStringLiteral("SARL BLE"));
            // The bank editor opens while the supplier editor is still running, so its handler has
            // to be in place before BEditerRIB is clicked: that click returns only once the inner
            // form is closed.
            f.dialogues().answerForm([](QDialog& rib) {
                return piloter(rib, [](QDialog& r) {
                    taper(enfant<QLineEdit>(r, "EBanque"), QStringLiteral("001"));
                    taper(enfant<QLineEdit>(r, "EAgence"), QStringLiteral("12345"));
                    taper(enfant<QLineEdit>(r, "ECompte"), QStringLiteral("6789012345"));
                    taper(enfant<QLineEdit>(r, "ECle"), QStringLiteral("61"));
                    enfant<QPushButton>(r, "BOk")->click();
                });
            });
            enfant<QPushButton>(d, "BEditerRIB")->click();
            EXPECT_EQ(enfant<QLineEdit>(d, "DBE_num_compte")->text(), QStringLiteral("6789012345"));
            enfant<QPushButton>(d, "BAnnuler")->click();
        });
    });
    EXPECT_FALSE(EditerFournisseur(true));
    // Stored when the bank editor closed, whatever closed the supplier editor.
    EXPECT_EQ(f.valeur(QStringLiteral("select nom_prenom||'/'||code_banque||code_agence||num_compte"
                                      "||cle_controle from fournisseur")),
              QStringLiteral("SARL BLE/00112345678901234561"));
    relire();
    // The field joins bank, agency, account and key, 3 + 5 + 10 + 2 = 20 characters.
    EXPECT_EQ(m.db_fournisseur.FieldByName(QStringLiteral("rib")).AsString(),
              QStringLiteral("00112345678901234561"));
}

TEST_F(Fournisseurs, InvoicePeriodsFollowTheMovementsAndTheLastInvoice) {
    f.sql(QStringLiteral(
        "insert into fournisseur (code_four, nom_prenom) values (7, 'A'), (8, 'B')"));
    f.mouvement(1, 1, 10, J(3, 3), 2, 5);
    f.mouvement(2, 1, 10, J(12, 3), 3, 10);
    f.mouvement(3, 1, 22, J(20, 3), 1, 10);
    // The helper takes no supplier, so the three movements are given to supplier 7 here.
    f.sql(QStringLiteral("update stock set code_four=7"));
    // This invoice covers 3 to 10 March, so the first movement is already billed.
    f.sql(QStringLiteral("insert into factures values (7, 1, '2009-03-10', '2009-03-03', "
                         "'2009-03-10', '')"));
    relire();
    ASSERT_TRUE(m.db_fournisseur.Locate(QStringLiteral("code_four"), {7}));
    QDate du, au;
    // The period starts the day after the last invoiced one, 10 + 1 = 11, and not at the next
    // movement, the 12th; it ends on the date of the last movement, the 20th.
    ASSERT_TRUE(m.NouvellePeriodeFacture(7, du, au));
    EXPECT_EQ(du, J(11, 3));
    EXPECT_EQ(au, J(20, 3));
    // Through the editor: proposed period, number 2; "du" after "au" refuses.
    f.dialogues().answerForm([](QDialog& d) {
        return piloter(d, [](QDialog& d) {
            EXPECT_EQ(enfant<QLabel>(d, "LTitreStrip")->text(), QStringLiteral("Ajouter Facture"));
            EXPECT_EQ(enfant<QLineEdit>(d, "DBE_NUM_FACTURE")->text(), QStringLiteral("2"));
            EXPECT_EQ(enfant<QLineEdit>(d, "DBE_PERIODE_DU")->text(), QStringLiteral("11/03/2009"));
            EXPECT_EQ(enfant<QLineEdit>(d, "DBE_PERIODE_AU")->text(), QStringLiteral("20/03/2009"));
            auto* ok = enfant<QPushButton>(d, "BOk");
            EXPECT_TRUE(ok->isEnabled());
            // One day after the end of the period. Each wrong value is put right before the next
            // is tried, so each refusal has a single cause.
            taper(enfant<QLineEdit>(d, "DBE_PERIODE_DU"), QStringLiteral("21/03/2009"));
            EXPECT_FALSE(ok->isEnabled());
            taper(enfant<QLineEdit>(d, "DBE_PERIODE_DU"), QStringLiteral("11/03/2009"));
            taper(enfant<QLineEdit>(d, "DBE_NUM_FACTURE"), QStringLiteral("X"));
            EXPECT_FALSE(ok->isEnabled());
            taper(enfant<QLineEdit>(d, "DBE_NUM_FACTURE"), QStringLiteral("2"));
            enfant<QLineEdit>(d, "DBE_NUM_FACTURE")->setFocus();
            EXPECT_EQ(parcours(6), QStringLiteral("DBE_NUM_FACTURE,DBE_DATE_FACTURE,"
                                                  "DBE_PERIODE_DU,DBE_PERIODE_AU,DBE_OBS,BOk"));
        });
    });
    EXPECT_TRUE(EditerFacture(true));
    relire();
    // The period from the 11th leaves out the first entry, 2 at 5, and keeps the second, 3 at 10.
    ASSERT_TRUE(m.db_FACTURES.Locate(QStringLiteral("NUM_FACTURE"), {2}));
    // Only the entry of the 12th counts; the exit of the 20th only extends the period.
    EXPECT_EQ(m.db_FACTURES.FieldByName(QStringLiteral("total")).AsString(),
              QStringLiteral("30.00"));
    EXPECT_FALSE(ChargerFacture(7)); // invoiced up to the 20th: nothing left

    // Another supplier, never invoiced: "Charger" makes the invoice at once.
    f.sql(QStringLiteral("update stock set code_four=8 where num_mvt=3"));
    relire();
    ASSERT_TRUE(m.db_fournisseur.Locate(QStringLiteral("code_four"), {8}));
    // Without an earlier invoice the period starts at the supplier's own first movement; here
    // there is a single one, so both ends fall on the 20th, and the number starts again at 1.
    EXPECT_TRUE(ChargerFacture(8));
    EXPECT_EQ(
        f.valeur(QStringLiteral("select num_facture||'/'||obs from factures where code_four=8")),
        QStringLiteral("1/Facture du 20/03/2009 au 20/03/2009"));
    relire();
    // The one movement is an exit, so there is no entry to add up and the total stays empty
    // instead of showing zero.
    EXPECT_EQ(m.db_FACTURES.FieldByName(QStringLiteral("total")).AsString(), QString());
    f.dialogues().answer(QMessageBox::Ok);
    EXPECT_TRUE(Action_supprimer_facture());
    EXPECT_EQ(f.dialogues().asked().back().text,
              QStringLiteral(" Voulez-vous  Confirmer la Suppression de la Facture n°1    ? "));
}

class Rib : public testing::Test {
protected:
    ScopedHome home;
    ScriptedDialogs dialogues;
    QTemporaryDir dir;
    std::unique_ptr<TBankRef> ref;
    void SetUp() override {
        const QString local = dir.filePath(QStringLiteral("cv.keso.bank.ref"));
        // The referential copies its file into this folder when it is built, which is why the
        // status line checked further down ends in /System.
        QDir().mkpath(home.file(QStringLiteral("config")));
        writeFile(local, "[#CV.KESO.BANK.REF.INFO]\nVERSION=20100101\n[#BANQUE]\n"
                         "001;BANQUE UN;MERE UN;SIEGE UN;021 00 00 01;021 00 00 02\n"
                         "[#BANQUE.AGENCE]\n001;12345;AGENCE CENTRE;1 RUE A;16000\n"
                         "001;12346;AGENCE PORT;2 RUE B;16001\n");
        // EditerRIB takes no referential as an argument: the editor works with the one built last,
        // which the test on a refused file relies on.
        ref = std::make_unique<TBankRef>(local, home.file(QStringLiteral("config/ref")));
    }
    // Runs the editor on `texte`; returns the result text, or "refused".
    QString editer(QString texte, bool automatique, const std::function<void(QDialog&)>& s) {
        // s is captured by reference, so this handler must not run after editer has returned.
        dialogues.answerForm([&](QDialog& d) { return piloter(d, s); });
        // EditerRIB writes into the local copy of the text, which is given back only if the form
        // was accepted.
        return EditerRIB(texte, automatique) ? texte : QStringLiteral("refused");
    }
};

TEST_F(Rib, BankAndPostalKeysLiveCheckAndReferential) {
    EXPECT_EQ(
        editer(QString(), false,
               [](QDialog& d) {
                   EXPECT_EQ(d.windowTitle(), QStringLiteral("Saisie et contrôle du RIB/RIP"));
                   EXPECT_EQ(enfant<QLabel>(d, "LStatut")->text(),
                             QStringLiteral("With Bank Referential Enabled - Version "
                                            "KESO.20100101 /System"));
                   // Completed to 001 once the next box is typed in; the agency is left one digit
                   // short to bring up its message.
                   taper(enfant<QLineEdit>(d, "EBanque"), QStringLiteral("1"));
                   taper(enfant<QLineEdit>(d, "EAgence"), QStringLiteral("1234"));
                   EXPECT_EQ(enfant<QLineEdit>(d, "EBanque")->text(), QStringLiteral("001"));
                   EXPECT_EQ(enfant<QLabel>(d, "LMessage")->text(),
                             QStringLiteral("Code Agence erroné"));
                   taper(enfant<QLineEdit>(d, "EAgence"), QStringLiteral("12345"));
                   taper(enfant<QLineEdit>(d, "ECompte"), QStringLiteral("6789012345"));
                   // One above the right key, 61, to show the check reacting while the user types.
                   taper(enfant<QLineEdit>(d, "ECle"), QStringLiteral("62"));
                   EXPECT_EQ(enfant<QLabel>(d, "LMessage")->text(),
                             QStringLiteral("Clé de Contrôle erronée"));
                   EXPECT_FALSE(enfant<QPushButton>(d, "BOk")->isEnabled());
                   taper(enfant<QLineEdit>(d, "ECle"), QStringLiteral("61"));
                   EXPECT_EQ(enfant<QLabel>(d, "LMessage")->text(),
                             QStringLiteral("RIB -> 001 - 12345 - 6789012345 - 61"));
                   EXPECT_EQ(enfant<QLabel>(d, "LNomAgenceCtrl")->text(),
                             QStringLiteral("AGENCE CENTRE"));
                   EXPECT_EQ(enfant<QLabel>(d, "LTel")->text(), QStringLiteral("021 00 00 01"));
                   // F5: the next agency of the bank; F3 back to the first.
                   QTest::keyClick(enfant<QLineEdit>(d, "EAgence"), Qt::Key_F5);
                   EXPECT_EQ(enfant<QLineEdit>(d, "EAgence")->text(), QStringLiteral("12346"));
                   QTest::keyClick(enfant<QLineEdit>(d, "EAgence"), Qt::Key_F3);
                   EXPECT_EQ(enfant<QLineEdit>(d, "EAgence")->text(), QStringLiteral("12345"));
                   enfant<QPushButton>(d, "BOk")->click();
               }),
        QStringLiteral("00112345678901234561"));

    // The keyboard path: bank, agency, account, key, "Ok".
    editer(QStringLiteral("00112345678901234561"), false, [](QDialog& d) {
        // The result is not compared here: the walk ends with Return on BOk, which closes the
        // form.
        enfant<QLineEdit>(d, "EBanque")->setFocus();
        EXPECT_EQ(parcours(5), QStringLiteral("EBanque,EAgence,ECompte,ECle,BOk"));
    });

    // Postal account, automatic key: the account is padded on leaving its box.
    EXPECT_EQ(
        editer(QString(), true,
               [](QDialog& d) {
                   // Bank 000 marks a postal account: the agency becomes 00000 and its box is
                   // locked.
                   taper(enfant<QLineEdit>(d, "EBanque"), QStringLiteral("000"));
                   taper(enfant<QLineEdit>(d, "ECompte"), QStringLiteral("1234567"));
                   // Return leaves the box, and the account is completed to ten digits; the key 68
                   // belongs to 0001234567.
                   QTest::keyClick(enfant<QLineEdit>(d, "ECompte"), Qt::Key_Return);
                   EXPECT_EQ(enfant<QLineEdit>(d, "ECompte")->text(), QStringLiteral("0001234567"));
                   EXPECT_EQ(enfant<QLineEdit>(d, "EAgence")->text(), QStringLiteral("00000"));
                   EXPECT_FALSE(enfant<QLineEdit>(d, "EAgence")->isEnabled());
                   EXPECT_EQ(enfant<QLineEdit>(d, "ECle")->text(), QStringLiteral("68"));
                   EXPECT_EQ(enfant<QLabel>(d, "LGenre")->text(),
                             QStringLiteral("RIP (Relevé d'identité Postal)"));
                   enfant<QPushButton>(d, "BOk")->click();
               }),
        QStringLiteral("00000000000123456768"));

    // Treasury account: no agency, no key, no check.
    EXPECT_EQ(editer(QStringLiteral("00112345678901234561"), true,
                     [](QDialog& d) {
                         // Small letters are taken as TRS. The editor was opened on a full RIB, so
                         // the old agency has to be cleared from the form as well.
                         taper(enfant<QLineEdit>(d, "EBanque"), QStringLiteral("trs"));
                         taper(enfant<QLineEdit>(d, "ECompte"), QStringLiteral("4711"));
                         EXPECT_TRUE(enfant<QLineEdit>(d, "EAgence")->text().isEmpty());
                         EXPECT_FALSE(enfant<QLineEdit>(d, "ECle")->isEnabled());
                         EXPECT_FALSE(enfant<QCheckBox>(d, "CBAuto")->isEnabled());
                         EXPECT_TRUE(enfant<QPushButton>(d, "BOk")->isEnabled());
                         EXPECT_EQ(enfant<QLabel>(d, "LMessage")->text(),
                                   QStringLiteral("TRS -> 4711"));
                         enfant<QPushButton>(d, "BOk")->click();
                     }),
              QStringLiteral("TRS4711"));
}

// The editor keeps its size while the user types, whatever the referential says about the
// agency: a long agency name, address and message wrap inside the room kept for them.
TEST_F(Rib, StaysStillWhileTyping) {
    writeFile(dir.filePath(QStringLiteral("cv.keso.bank.ref")),
              "[#CV.KESO.BANK.REF.INFO]\nVERSION=20100101\n[#BANQUE]\n"
              "001;BANQUE NATIONALE D'ALGERIE DIRECTION GENERALE;BANQUE MERE UN;SIEGE SOCIAL "
              "8 BOULEVARD ERNESTO CHE GUEVARA ALGER;021 00 00 01;021 00 00 02\n"
              "[#BANQUE.AGENCE]\n001;12345;AGENCE PRINCIPALE DU CENTRE VILLE DE BLIDA AVENUE "
              "DE L'INDEPENDANCE;12 RUE DES FRERES BOUADOU ZONE INDUSTRIELLE BEN BOULAID;09000\n");
    // A second configuration path, because the one used by SetUp already holds its short texts
    // under the same version. The new object is built before the old one is destroyed.
    ref = std::make_unique<TBankRef>(dir.filePath(QStringLiteral("cv.keso.bank.ref")),
                                     home.file(QStringLiteral("config/ref2")));
    editer(QString(), false, [](QDialog& d) {
        const QRect avant = d.geometry();
        taper(enfant<QLineEdit>(d, "EBanque"), QStringLiteral("001"));
        taper(enfant<QLineEdit>(d, "EAgence"), QStringLiteral("12345"));
        taper(enfant<QLineEdit>(d, "ECompte"), QStringLiteral("6789012345"));
        // Layout changes are applied through posted events, so a resize would show only after they
        // are processed.
        QCoreApplication::processEvents();
        // Only the start is compared, as a long name may be broken over lines further on.
        EXPECT_EQ(enfant<QLabel>(d, "LNomAgenceCtrl")->text().left(16),
                  QStringLiteral("AGENCE PRINCIPAL"));
        EXPECT_EQ(d.geometry(), avant);
        // The agency's details have room to be read beside their captions.
        for (const char* nom : {"LBanqueMere", "LSiege", "LNomAgence", "LAdresse"}) {
            auto* l = enfant<QLabel>(d, nom);
            EXPECT_FALSE(l->text().isEmpty()) << nom;
            EXPECT_GE(l->width(), 15 * l->fontMetrics().averageCharWidth()) << nom;
        }
    });
}

TEST_F(Rib, ReferentialTabOpensOnlyWithThePassword) {
    ASSERT_TRUE(DefinirMotDePasseReferentiel(QStringLiteral("s3cret")));
    // Never kept in clear.
    EXPECT_FALSE(fileBytes(home.file(QStringLiteral("config/Corvanta.ini"))).contains("s3cret"));
    editer(QString(), false, [&](QDialog& d) {
        auto* onglets = enfant<QTabWidget>(d, "PageControl1");
        // The tab change asks for the password at once, so the answer is queued before
        // setCurrentIndex; a wrong one leaves the first tab current.
        dialogues.answerText(QStringLiteral("wrong"));
        onglets->setCurrentIndex(1);
        EXPECT_EQ(onglets->currentIndex(), 0);
        dialogues.answerText(QStringLiteral("s3cret"));
        onglets->setCurrentIndex(1);
        // A failed ASSERT leaves this handler only, not the test; it keeps the lines below from
        // working on a tab that did not open.
        ASSERT_EQ(onglets->currentIndex(), 1);
        EXPECT_FALSE(enfant<QPushButton>(d, "BOk")->isVisible());
        auto* arbre = enfant<QTreeWidget>(d, "TVRef");
        ASSERT_EQ(arbre->topLevelItemCount(), 1);
        EXPECT_EQ(arbre->topLevelItem(0)->text(0), QStringLiteral("001 - BANQUE UN"));
        EXPECT_EQ(arbre->topLevelItem(0)->child(1)->text(0), QStringLiteral("12346 - AGENCE PORT"));
        // A new bank, named at once.
        dialogues.answerText(QStringLiteral("7"));
        // The answer 7 is completed to 007, and the new bank becomes the current item, which the
        // name box below then edits.
        enfant<QPushButton>(d, "BNewBank")->click();
        ASSERT_EQ(arbre->topLevelItemCount(), 2);
        EXPECT_EQ(arbre->currentItem()->text(0), QStringLiteral("007 - Nom de la Banque..."));
        // A ";" would cut the referential's line: the box refuses it.
        taper(enfant<QLineEdit>(d, "EBNom"), QStringLiteral("BANQUE; SEPT"));
        EXPECT_EQ(arbre->currentItem()->text(0), QStringLiteral("007 - BANQUE SEPT"));
        dialogues.answerText(QStringLiteral("12"));
        // The agency goes under the current bank, 007, with its code completed to five digits.
        enfant<QPushButton>(d, "BNewAgence")->click();
        EXPECT_EQ(arbre->currentItem()->text(0), QStringLiteral("00012 - Nom de l'agence..."));
        // The editor works on the fixture's own object, not on a copy.
        EXPECT_TRUE(ref->Modifie());
        // Delete the agency of the first bank, with its question.
        arbre->setCurrentItem(arbre->topLevelItem(0)->child(0));
        dialogues.answer(QMessageBox::Ok);
        enfant<QPushButton>(d, "BDelete")->click();
        EXPECT_EQ(dialogues.asked().back().text,
                  QStringLiteral(" Voulez-vous Confirmer la Suppression de l'agence 12345 - "
                                 "AGENCE CENTRE  ? "));
        // After the deletion the current item moves to the agency that is left.
        EXPECT_EQ(arbre->currentItem()->text(0), QStringLiteral("12346 - AGENCE PORT"));
        const QString sortie = dir.filePath(QStringLiteral("saved.ref"));
        dialogues.answerText(sortie);
        // The path is asked for as a text. The saved file must hold both additions and no trace of
        // the deleted 12345.
        enfant<QPushButton>(d, "BSave")->click();
        EXPECT_TRUE(fileBytes(sortie).contains("007;BANQUE SEPT;"));
        EXPECT_TRUE(fileBytes(sortie).contains("007;00012;"));
        EXPECT_FALSE(fileBytes(sortie).contains("12345"));
        // BOk is hidden on this tab, so the form is left with BQuit.
        enfant<QPushButton>(d, "BQuit")->click();
    });
}

// A referential file without its VERSION line is not used, and the editor says so, once a run.
TEST_F(Rib, UnReferentielRefuseEstNommeUneFois) {
    const QString sansVersion = dir.filePath(QStringLiteral("sans-version.ref"));
    writeFile(sansVersion, "[#BANQUE]\n001;BANQUE UN;;;;\n[#BANQUE.AGENCE]\n001;12345;A;;\n");
    // Built while the fixture's referential is still alive, and takes its place for the editor
    // although its file was refused.
    TBankRef refuse(sansVersion, dir.filePath(QStringLiteral("absent/ref")));
    for (int fois = 0; fois < 2; ++fois) {
        // An answer is queued for the first round only: a second warning would have none waiting
        // and would add a fourth entry to the list checked below.
        if (fois == 0) {
            dialogues.answer(QMessageBox::Ok);
        }
        editer(QString(), false, [](QDialog& d) {
            EXPECT_EQ(enfant<QLabel>(d, "LStatut")->text(),
                      QStringLiteral("With Bank Referential Disabled"));
            enfant<QPushButton>(d, "BAnnuler")->click();
        });
    }
    // One warning and two forms, the warning first: it is shown before the editor's form opens.
    ASSERT_EQ(dialogues.asked().size(), 3) << dialogues.transcript().toStdString();
    EXPECT_TRUE(dialogues.asked()[0].text.contains(sansVersion));
    EXPECT_TRUE(dialogues.asked()[0].text.contains(QStringLiteral("pas de ligne VERSION")));
    EXPECT_EQ(dialogues.asked()[1].kind, qtest::Asked::Form);
    EXPECT_EQ(dialogues.asked()[2].kind, qtest::Asked::Form);
}

} // namespace
