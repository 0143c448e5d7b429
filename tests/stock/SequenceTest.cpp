// A storekeeper's month through the editors on a demo year: random entries, exits, changes and
// deletes, each followed by a comparison of the sheet's figures with a recomputation from the
// movement rows, and a check that no article ever holds less than nothing.

#include "CliProcess.h"
#include "EditeursStock.h"
#include "TestDirs.h"
#include "UChamps.h"
#include "UControleStock.h"
#include "UFSTOCK3.h"
#include "UMouvements.h"

#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <random>

using namespace qtest;

namespace {

// Answers every question with OK and runs the form handler in force.
class Automate final : public DialogServices {
public:
    std::function<void(QDialog&)> formulaire;
    int messages = 0;
    QMessageBox::StandardButton message(QWidget*, const MessageRequest&) override {
        ++messages;
        return QMessageBox::Ok;
    }
    std::optional<QString> input(QWidget*, const InputRequest&) override { return {}; }
    QString openFile(QWidget*, const FileRequest&) override { return {}; }
    QString saveFile(QWidget*, const FileRequest&) override { return {}; }
    int execForm(QDialog& form) override { return piloter(form, formulaire); }
};

// Expected figures of one article. quantite and valeur stop at the day asked for, while minimum
// also takes in the days after it.
struct Attendu {
    double quantite = 0, valeur = 0;
    double minimum = 0; // lowest end-of-day stock over the year
};

// Straight from the rows: opening balance, then every entry and exit day by day.
std::map<int, Attendu> Recalculer(Tfdb& m, const QDate& jour) {
    std::map<int, Attendu> r;
    std::map<int, std::map<int, std::pair<double, double>>> jours;
    TQuery* a = m.GetQuery(QStringLiteral("select code_art, qt31dec, pu31dec from articles"));
    for (a->First(); !a->Eof(); a->Next()) {
        const int code = a->FieldByName(QStringLiteral("code_art")).AsInteger();
        const double q = a->FieldByName(QStringLiteral("qt31dec")).AsFloat();
        // The minimum starts at the opening quantity, so an article without movements reports its
        // opening balance.
        r[code] = {q, q * a->FieldByName(QStringLiteral("pu31dec")).AsFloat(), q};
    }
    m.FreeQuery(a);
    TQuery* s =
        m.GetQuery(QStringLiteral("select code_art, nat_op, date_op, quantite, pu from stock"));
    for (s->First(); !s->Eof(); s->Next()) {
        const int nat = s->FieldByName(QStringLiteral("nat_op")).AsInteger();
        // Kind 10 is counted as an entry and kinds from 20 up as exits; the other kinds below 20
        // leave the recomputed figures untouched.
        if (nat != 10 && nat < 20) {
            continue;
        }
        const double signe = nat == 10 ? 1 : -1;
        const QDate d = s->FieldByName(QStringLiteral("date_op")).AsDate();
        const double q = signe * s->FieldByName(QStringLiteral("quantite")).AsFloat();
        // The key is the date as one number, 2009-12-05 giving 20091205, so the inner map runs in
        // date order and the movements of one day add up to a single net figure.
        auto& j = jours[s->FieldByName(QStringLiteral("code_art")).AsInteger()]
                       [d.year() * 10000 + d.month() * 100 + d.day()];
        j.first += q;
        j.second += q * s->FieldByName(QStringLiteral("pu")).AsFloat();
    }
    m.FreeQuery(s);
    const int n = jour.year() * 10000 + jour.month() * 100 + jour.day();
    for (auto& [code, att] : r) {
        double stock = att.quantite, valeur = att.valeur;
        for (const auto& [j, mv] : jours[code]) {
            stock += mv.first;
            // Taken once per day after entries and exits are netted, and before the test on the
            // day asked for. With an opening 10, +5 on the 1st and -8 on the 3rd, asking for the
            // 2nd gives quantity 15 and minimum 7.
            att.minimum = std::min(att.minimum, stock);
            if (j <= n) {
                att.quantite = stock;
                att.valeur = (valeur += mv.second);
            }
        }
    }
    return r;
}

TEST(SequenceEditeurs, RandomMonthKeepsFiguresRightAndStockNonNegative) {
    QTemporaryDir dir;
    const QString fichier = dir.filePath(QStringLiteral("DOS1_2009.MDB"));
    const qtest::CliResult demo = qtest::runCli(
        {QStringLiteral("demo"), fichier, QStringLiteral("--year"), QStringLiteral("2009"),
         QStringLiteral("--articles"), QStringLiteral("12"), QStringLiteral("--movements"),
         QStringLiteral("2500"), QStringLiteral("--seed"), QStringLiteral("7")});
    ASSERT_EQ(demo.code, 0) << demo.err.toStdString();

    Automate automate;
    ScopedDialogServices portee(automate);
    Tfdb m;
    m.Connecter(fichier);
    m.LoadOptions();
    m.CreerListeCategories();
    // The storekeeper takes over on 1 December: what follows is entered through the editors.
    m.ExecuterSQL(QStringLiteral("delete from stock where date_op>='2009-12-01'"));
    std::vector<int> articles, fournisseurs;
    // A starting check as well as the list of codes: if the demo rows already fell below zero, the
    // failures that follow could not be laid to the editors.
    for (const auto& [code, a] : Recalculer(m, J(30, 11))) {
        ASSERT_GE(Arrondi2(a.minimum), 0) << "demo article " << code;
        articles.push_back(code);
    }
    TQuery* q = m.GetQuery(QStringLiteral("select code_four from fournisseur"));
    for (q->First(); !q->Eof(); q->Next()) {
        fournisseurs.push_back(q->FieldByName(QStringLiteral("code_four")).AsInteger());
    }
    m.FreeQuery(q);
    ASSERT_FALSE(articles.empty());
    ASSERT_FALSE(fournisseurs.empty());

    // The fixed seed repeats the walk from run to run. The generator's numbers are set by the
    // standard, but uniform_int_distribution may map them differently from one standard library to
    // another.
    std::mt19937 alea(20091201);
    const auto tirer = [&alea](int a, int b) { return std::uniform_int_distribution(a, b)(alea); };
    QDate jour = J(1, 12);
    // Fetched again only when the day changes, so the comparisons below see whether the sheet
    // follows each saved movement by itself.
    TListeDenrees* liste = &feuilleDuJour(m, jour);
    int enregistres = 0, refuses = 0, supprimes = 0;
    for (int pas = 0; pas < 300; ++pas) {
        if (tirer(0, 9) == 0 && jour < J(31, 12)) {
            jour = jour.addDays(1);
            liste = &feuilleDuJour(m, jour);
        }
        const int code = articles[std::size_t(tirer(0, int(articles.size()) - 1))];
        // The editors receive no article code, so the row of the drawn article is made current
        // before they open.
        ASSERT_TRUE(m.db_ARTICLES.Locate(QStringLiteral("CODE_ART"), {code}));
        // This bounds the draw below: a stock of 10 gives whole parts from 1 to 14, and a stock of
        // 0 still gives 1 or 2, to which up to 0.99 is added.
        const double stock = StockFinJournee(code).quantite;
        // Quantities up to a little more than the store holds, so some are refused.
        const QString quantite =
            QString::number(tirer(1, std::max(2, int(stock * 1.3) + 1)) + tirer(0, 99) / 100.0);
        const QString prix = QString::number(tirer(50, 900) / 10.0);
        // The texts are captured by reference and live until the end of the step; the next step
        // sets a new handler before it calls an editor.
        automate.formulaire = [&](QDialog& d) {
            taper(enfant<QLineEdit>(d, "DBE10"), quantite);
            taper(enfant<QLineEdit>(d, "DBEPU"), prix);
            if (auto* four = enfant<QLineEdit>(d, "DBE1"); four->isEnabled()) {
                taper(four, QString::number(
                                fournisseurs[std::size_t(tirer(0, int(fournisseurs.size()) - 1))]));
            }
            // click() does nothing on a disabled button, so a refused entry has to be closed with
            // BAnnuler or the form would stay open.
            auto* ok = enfant<QPushButton>(d, "BOk");
            (ok->isEnabled() ? ok : enfant<QPushButton>(d, "BAnnuler"))->click();
        };
        // 0 to 3 enter, 4 to 7 take out, 8 changes a row and 9 deletes one.
        const int action = tirer(0, 9);
        bool fait = false;
        if (action < 4) {
            fait = SaisirMouvement(true, 10);
        } else if (action < 8) {
            fait = SaisirMouvement(true, 22);
        } else if (!m.db_STOCK.IsEmpty()) {
            // Changes and deletes draw from the rows db_STOCK holds at that moment. With none,
            // fait stays false and the step counts as refused.
            m.db_STOCK.SetCurrentRow(tirer(0, m.db_STOCK.RecordCount() - 1));
            fait = action == 8 ? SaisirMouvement(false, 0) : Action_supprimer_mvt();
            supprimes += action == 9 && fait;
        }
        (fait ? enregistres : refuses) += 1;

        // Done after refused steps too, so an entry that was turned down but left a trace would
        // show up as a difference.
        const auto attendu = Recalculer(m, jour);
        for (const auto& [c, a] : attendu) {
            const TBilanDenree* b = liste->FindArticle(c);
            ASSERT_NE(b, nullptr) << c;
            ASSERT_NEAR(b->QuantiteRestes(), a.quantite, 1e-6) << "step " << pas << " art " << c;
            ASSERT_NEAR(b->ValeurRestes(), a.valeur, 1e-6) << "step " << pas << " art " << c;
            ASSERT_GE(Arrondi2(a.minimum), 0) << "step " << pas << " art " << c;
        }
    }
    std::cout << "saved " << enregistres << ", refused " << refuses << ", deleted " << supprimes
              << ", last day " << jour.toString(Qt::ISODate).toStdString() << "\n";
    // The walk really exercised both outcomes.
    EXPECT_GT(enregistres, 100);
    EXPECT_GT(refuses, 10);
    EXPECT_GT(supprimes, 5);
}

} // namespace
