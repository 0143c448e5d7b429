/*
 * Drives the monthly statement's entry form with key presses and clicks, then compares the month's
 * row in `etat_mensuel` with what was typed. Each test that expects the form queues a callback
 * before the call that opens it; the callback works on the open form and returns its result. The
 * helpers act on whichever widget has the focus, so a callback activates the form before typing.
 */
#include "MensuelsFixture.h"
#include "mensuels/UDocumentsMensuels.h"
#include "mensuels/UFEtat_mensuel.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using qtest::FichierMensuel;

namespace {

// Order in which Enter and Down move the focus. The first ten names line up with the ten values
// typed by the keyboard test, and the button comes last.
const char* const kOrdre[] = {"DBE_dep_mois",
                              "DBE_nbr_mois",
                              "DBE_credit_aut_mois",
                              "DBE_nbr_aut_mois",
                              "DBE_valeur_31dec",
                              "DBE_depense_enreg",
                              "DBE_creance",
                              "EDateInventaire",
                              "EInventaire",
                              "DBE_total_depense",
                              "BOk"};

// Gives an empty name when nothing has the focus, so a comparison fails instead of dereferencing
// null.
QString Focus() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

QLineEdit* Edit(QDialog& f, const char* nom) {
    auto* e = f.findChild<QLineEdit*>(QString::fromLatin1(nom));
    EXPECT_NE(e, nullptr) << nom;
    return e;
}

// Replaces the text of the focused field as a user does.
void Saisir(const QString& texte) {
    auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(e, nullptr);
    // Backspace is sent apart from the text so that an empty `texte` still clears the field. Key
    // events are used because `setText` would not emit `textEdited`.
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, texte);
}

// The month's row, every column.
QString Ligne(FichierMensuel& f, int mois) {
    // Joins the columns into one string so that a single comparison covers the row. Amounts come
    // back with a decimal and counts without: 1000.0 but 80.
    return f.lire(QStringLiteral("select dep_mois || ';' || nbr_mois || ';' || credit_aut_mois ||"
                                 " ';' || nbr_aut_mois || ';' || valeur_31dec || ';' ||"
                                 " depense_enreg || ';' || creance || ';' || total_depense"
                                 " from etat_mensuel where mois=%1")
                      .arg(mois));
}

} // namespace

TEST(FormulaireEtatMensuel, KeyboardPathFiguresAndAccept) {
    FichierMensuel f(2024);
    f.sql("insert into etat_mensuel values (3, 0, 0, 0, 0, 0, 0, 0, 0)");
    // A second month filled with nines shows at the end that saving March changes no other row.
    f.sql("insert into etat_mensuel values (4, 9, 9, 9, 9, 9, 9, 9, 9)");
    f.dialogues().answerForm([](QDialog& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Etat mensuel des dépenses d'alimentation"));
        EXPECT_TRUE(qtest::Activer(form));
        QLineEdit* prix = Edit(form, "EPrixRevient");
        QLineEdit* ouvert = Edit(form, "ECreditOuvert");
        QLineEdit* total = Edit(form, "ETotal");
        EXPECT_EQ(Focus(), QStringLiteral("DBE_dep_mois"));
        // Up on the first field stays there.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        EXPECT_EQ(Focus(), QStringLiteral("DBE_dep_mois"));

        // Enter and Down alternately walk the fields, then reach "Accepter".
        const QString valeurs[] = {"1000",  "0",  "12.5",       "80", "100",
                                   "200.5", "40", "31/03/2024", "0",  "777"};
        // Even steps leave the field with Enter and odd ones with Down, so both keys are tried
        // along the path.
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(Focus(), QString::fromLatin1(kOrdre[i]));
            Saisir(valeurs[i]);
            if (i == 1) {
                EXPECT_EQ(prix->text(), QStringLiteral("0.00")); // division by 0
                // The computed price follows the typing without leaving the field: 1000 / 8 =
                // 125.00.
                Saisir(QStringLiteral("8"));
                EXPECT_EQ(prix->text(), QStringLiteral("125.00"));
            }
            QTest::keyClick(QApplication::focusWidget(), i % 2 ? Qt::Key_Down : Qt::Key_Return);
        }
        EXPECT_EQ(Focus(), QStringLiteral("BOk"));
        // The credit is 12.5 x 80 = 1 000.00, and the total adds the fifth to seventh values: 100
        // + 200.5 + 40 = 340.50.
        EXPECT_EQ(ouvert->text(), QStringLiteral("1 000.00"));
        EXPECT_EQ(total->text(), QStringLiteral("340.50"));
        // Up goes back; an emptied field makes its figure unknown.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        EXPECT_EQ(Focus(), QStringLiteral("DBE_total_depense"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        EXPECT_EQ(Focus(), QStringLiteral("DBE_creance"));
        Saisir(QString());
        // The total drops to 0.00 and not to 300.50: an empty field is not counted as zero.
        EXPECT_EQ(total->text(), QStringLiteral("0.00"));
        Saisir(QStringLiteral("40"));
        EXPECT_EQ(total->text(), QStringLiteral("340.50"));
        // Four steps lead from `DBE_creance` through the date, the inventory and the total expense
        // to the button.
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        }
        EXPECT_EQ(Focus(), QStringLiteral("BOk"));
        // Enter on "Accepter" presses it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        return form.result();
    });
    EXPECT_TRUE(SaisirEtatMensuel(3));
    EXPECT_TRUE(f.dialogues().scriptDone());
    // The last figure is the 777 typed by hand, not the computed 340.50; clearing and retyping
    // `DBE_creance` afterwards did not replace it.
    EXPECT_EQ(Ligne(f, 3), QStringLiteral("1000.0;8;12.5;80;100.0;200.5;40.0;777.0"));
    EXPECT_EQ(Ligne(f, 4), QStringLiteral("9.0;9;9.0;9;9.0;9.0;9.0;9.0"));
}

// Three decimals disable the button and make the shortcut do nothing; two decimals bring both
// back. The form still being visible is what shows that the first Alt+A did not close it.
TEST(FormulaireEtatMensuel, AltAAcceptsAndAFigureBeyondTwoDecimalsIsRefused) {
    FichierMensuel f(2024);
    f.sql("insert into etat_mensuel values (3, 0, 0, 0, 0, 0, 0, 0, 0)");
    f.dialogues().answerForm([](QDialog& form) {
        EXPECT_TRUE(qtest::Activer(form));
        auto* ok = form.findChild<QPushButton*>("BOk");
        Saisir(QStringLiteral("1000.125"));
        EXPECT_FALSE(ok->isEnabled());
        // Alt+A cannot store it either.
        QTest::keyClick(&form, Qt::Key_A, Qt::AltModifier);
        EXPECT_TRUE(form.isVisible());
        Saisir(QStringLiteral("1000.12"));
        EXPECT_TRUE(ok->isEnabled());
        QTest::keyClick(&form, Qt::Key_A, Qt::AltModifier);
        return form.result();
    });
    EXPECT_TRUE(SaisirEtatMensuel(3));
    EXPECT_EQ(f.lire(QStringLiteral("select dep_mois from etat_mensuel where mois=3")),
              QStringLiteral("1000.12"));
}

// Three ways of leaving the form, each after 999 was typed in the first field, must return false
// and leave the row as it was.
TEST(FormulaireEtatMensuel, CancelKeepsTheRow) {
    struct Cas {
        const char* nom;
        std::function<void(QDialog&)> fermer;
    } cas[] = {
        {"Annuler", [](QDialog& f) { f.findChild<QPushButton*>("BAnnuler")->click(); }},
        {"Escape", [](QDialog&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"close", [](QDialog& f) { f.close(); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // A new file for each case, so a row changed by one way of closing cannot affect the next.
        FichierMensuel f(2024);
        // Eight different values, so a column that was overwritten or swapped would show in the
        // comparison.
        f.sql("insert into etat_mensuel values (3, 5, 6, 7, 8, 9, 10, 11, 12)");
        f.dialogues().answerForm([&c](QDialog& form) {
            EXPECT_TRUE(qtest::Activer(form));
            Saisir(QStringLiteral("999"));
            c.fermer(form);
            return form.result();
        });
        EXPECT_FALSE(SaisirEtatMensuel(3));
        EXPECT_EQ(Ligne(f, 3), QStringLiteral("5.0;6;7.0;8;9.0;10.0;11.0;12.0"));
    }
}

// Without a row for the month the call returns false and opens no dialog; it neither borrows
// April's row nor changes it.
TEST(FormulaireEtatMensuel, NoRowForTheMonthAsksNothing) {
    FichierMensuel f(2024);
    f.sql("insert into etat_mensuel values (4, 1, 1, 1, 1, 1, 1, 1, 1)");
    EXPECT_FALSE(SaisirEtatMensuel(3));
    EXPECT_TRUE(f.dialogues().asked().isEmpty());
    EXPECT_EQ(Ligne(f, 4), QStringLiteral("1.0;1;1.0;1;1.0;1.0;1.0;1.0"));
}

// In the program the statement asks the budget figures before printing them; files written
// without a window print the row as stored.
TEST(FormulaireEtatMensuel, StatementPrintsWhatTheFormSaved) {
    FichierMensuel f(2024);
    const QDate jour(2024, 3, 4);
    // No row is inserted by hand here, yet the form opens with the 100 persons of this day already
    // in it.
    f.effectif(jour, 1, 0, 100, 0, 100);
    f.dialogues().answerForm([](QDialog& form) {
        EXPECT_TRUE(qtest::Activer(form));
        // The month's expense and persons fed were stored before the form opened.
        EXPECT_EQ(Edit(form, "DBE_nbr_mois")->text(), QStringLiteral("100"));
        // `Saisir` types into the focused field, so the focus is moved straight to the third one;
        // Enter then leads to `DBE_nbr_aut_mois` for the 80.
        Edit(form, "DBE_credit_aut_mois")->setFocus();
        Saisir(QStringLiteral("12.5"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        Saisir(QStringLiteral("80"));
        form.findChild<QPushButton*>("BOk")->click();
        return form.result();
    });
    const QString t = qtest::TexteEnLignes(f.imprimer(EtatMensuel, jour, true));
    EXPECT_TRUE(f.dialogues().scriptDone());
    EXPECT_TRUE(t.contains(QStringLiteral("12.50 x 80 = 1 000.00"))) << t.toStdString();

    // Changes one factor directly in the table. Printing without the form must then show 3.00 x 80
    // = 240.00, which also proves that the 80 typed earlier was kept and that this printing does
    // not reset either figure.
    f.sql("update etat_mensuel set credit_aut_mois=3 where mois=3");
    const QString sansFenetre = qtest::TexteEnLignes(f.imprimer(EtatMensuel, jour, false));
    EXPECT_TRUE(sansFenetre.contains(QStringLiteral("3.00 x 80 = 240.00")))
        << sansFenetre.toStdString();
}
