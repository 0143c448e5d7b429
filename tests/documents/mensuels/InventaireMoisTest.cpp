#include "MensuelsFixture.h"
#include "UInventaire.h"
#include "UListeDenrees.h"
#include "mensuels/UDocumentsMensuels.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using qtest::FichierMensuel;
using qtest::TexteEnLignes;

namespace {

// Opening stock 500, an entry of 1 000 in March, exits of 200 in February and 300 in March,
// one of 250 in April: the store holds 1 000 on 31 March and 500 left it since 1 January.
// The ledger holds the March entry, so the expense since 1 January is 500 + 1 000 − 1 000.
void Magasin(FichierMensuel& f) {
    f.article(1, QStringLiteral("HUILE"), 10, 50);
    f.mouvement(1, 1, 10, QDate(2024, 3, 2), 20, 50);
    f.mouvement(2, 1, 22, QDate(2024, 2, 10), 4, 50);
    f.mouvement(3, 1, 24, QDate(2024, 3, 4), 6, 50);
    f.mouvement(4, 1, 22, QDate(2024, 4, 2), 5, 50);
    f.effectif(QDate(2024, 3, 4), 1, 0, 10, 0, 10);
    f.sql("insert into etat_mensuel values (3, 0, 0, 0, 0, 0, 1000, 0, 0)");
}

QLineEdit* Champ(QDialog& form, const char* nom) {
    auto* e = form.findChild<QLineEdit*>(QString::fromLatin1(nom));
    EXPECT_NE(e, nullptr) << nom;
    return e;
}

} // namespace

// Printed without the form: the store on the month's last day is deducted, and the expense is
// the total less it.
TEST(InventaireMois, StatementDeductsTheStoreOnTheMonthsLastDay) {
    FichierMensuel f(2024);
    Magasin(f);
    const QString t = TexteEnLignes(f.imprimer(EtatMensuel, QDate(2024, 3, 15)));
    for (const char* attendu :
         {"TOTAL 1 500.00", "A déduire : inventaire des denrées en magasin au 31/03/2024 1 000.00",
          "TOTAL DE LA DEPENSE 500.00"}) {
        EXPECT_TRUE(t.contains(QString::fromUtf8(attendu))) << attendu << "\n" << t.toStdString();
    }
}

// A count validated on the month's last day gives the statement its counted value.
TEST(InventaireMois, ACountOnTheLastDayGivesTheCountedValue) {
    FichierMensuel f(2024);
    Magasin(f);
    TInventaire inv =
        TInventaire::Preparer(QDate(2024, 3, 31), CalculerBilansSQL(QDate(2024, 3, 31)));
    inv.Ligne(1)->compte = 18; // 2 short of 20: 100.00 lost
    ASSERT_EQ(inv.Valider(f.module(), QStringLiteral("ALI")), QString());
    // An exit typed after the count that day leaves the store at 850.00: the count says 900.00.
    f.mouvement(9, 1, 22, QDate(2024, 3, 31), 1, 50);
    const QString t = TexteEnLignes(f.imprimer(EtatMensuel, QDate(2024, 3, 15)));
    // 1 500 − 900: 600 left the store since 1 January, 100 of them lost at the count.
    for (const char* attendu :
         {"A déduire : inventaire des denrées en magasin au 31/03/2024 900.00",
          "TOTAL DE LA DEPENSE 600.00",
          "dont pertes (hors consommation) depuis le 1er janvier 100.00"}) {
        EXPECT_TRUE(t.contains(QString::fromUtf8(attendu))) << attendu << "\n" << t.toStdString();
    }
}

// The form prefills the stock, says whether the expense equals the exits since 1 January,
// and what the user types instead is what prints and is kept.
TEST(InventaireMois, FormChecksTheExpenseAgainstTheExits) {
    FichierMensuel f(2024);
    Magasin(f);
    f.dialogues().answerForm([](QDialog& form) {
        EXPECT_TRUE(qtest::Activer(form));
        QLineEdit* date = Champ(form, "EDateInventaire");
        QLineEdit* inventaire = Champ(form, "EInventaire");
        QLineEdit* depense = Champ(form, "DBE_total_depense");
        auto* controle = form.findChild<QLabel*>(QStringLiteral("LControleSorties"));
        EXPECT_NE(controle, nullptr);
        if (!date || !inventaire || !depense || !controle) {
            form.reject();
            return form.result();
        }
        EXPECT_EQ(date->text(), QStringLiteral("31/03/2024"));
        EXPECT_EQ(inventaire->text(), QStringLiteral("1000.00"));
        EXPECT_EQ(depense->text(), QStringLiteral("500.00"));
        const auto texte = [controle] {
            return controle->text().replace(QChar(0x00A0), QLatin1Char(' '));
        };
        EXPECT_EQ(texte(), QStringLiteral("Valeur des sorties depuis le 1er janvier : 500.00\n"
                                          "Le total de la dépense leur est égal."));

        inventaire->setFocus();
        inventaire->selectAll();
        QTest::keyClick(inventaire, Qt::Key_Backspace);
        QTest::keyClicks(inventaire, QStringLiteral("900"));
        EXPECT_EQ(depense->text(), QStringLiteral("600.00"));
        EXPECT_TRUE(texte().endsWith(QStringLiteral("leur est supérieur de 100.00.")))
            << texte().toStdString();
        form.findChild<QPushButton*>(QStringLiteral("BOk"))->click();
        return form.result();
    });
    const QString t = TexteEnLignes(f.imprimer(EtatMensuel, QDate(2024, 3, 15), true));
    EXPECT_TRUE(f.dialogues().scriptDone());
    for (const char* attendu :
         {"A déduire : inventaire des denrées en magasin au 31/03/2024 900.00",
          "TOTAL DE LA DEPENSE 600.00"}) {
        EXPECT_TRUE(t.contains(QString::fromUtf8(attendu))) << attendu << "\n" << t.toStdString();
    }
    EXPECT_EQ(f.valeur(QStringLiteral("select total_depense from etat_mensuel where mois=3")),
              QStringLiteral("600"));
}
