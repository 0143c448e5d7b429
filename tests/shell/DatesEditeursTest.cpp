// The date boxes of the invoice and the monthly statement read the day box's forms; a date
// they cannot read keeps "Accepter" off with the French reason beside the box.

#include "FichierGestion.h"
#include "Saisie.h"
#include "TestDirs.h"
#include "UFFacture.h"
#include "mensuels/UFEtat_mensuel.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace qtest;

namespace {

// Drives the invoice and monthly statement editors through their date boxes, typing readable and
// unreadable dates. Essayer() runs the shared table kTextes on one box and leaves the last text in
// it. Each test then types its final values, accepts the form and checks the date that was stored
// or handed back.
struct Texte {
    const char* tape;
    bool lisible;
};

// The readable forms all spell 5 March 2009. 31 February does not exist and "5-3" has no year. The
// last entry must stay readable, or "Accepter" would remain off while the next box is tried.
const Texte kTextes[] = {{"5/3/09", true},     {"05032009", true}, {"050309", true},
                         {"2009-03-05", true}, {"31/2/09", false}, {"5-3", false},
                         {"05/03/2009", true}};

// Types each text into the box and checks "Accepter" and the reason; ends on a readable date.
void Essayer(QDialog& d, const char* boite) {
    auto* e = enfant<QLineEdit>(d, boite);
    auto* ok = enfant<QPushButton>(d, "BOk");
    for (const Texte& t : kTextes) {
        taper(e, QString::fromLatin1(t.tape));
        EXPECT_EQ(ok->isEnabled(), t.lisible) << boite << ' ' << t.tape;
        // Looked up again for each text, since the label need not exist before the first refusal;
        // a readable date accepts it missing or hidden.
        auto* raison = d.findChild<QLabel*>(QStringLiteral("raison_") + QLatin1String(boite));
        if (t.lisible) {
            EXPECT_TRUE(!raison || !raison->isVisible()) << boite << ' ' << t.tape;
        } else {
            // A failure here leaves only Essayer(); the calling test goes on.
            ASSERT_NE(raison, nullptr) << boite << ' ' << t.tape;
            EXPECT_TRUE(raison->isVisible()) << boite << ' ' << t.tape;
            EXPECT_EQ(raison->text(), QStringLiteral("Date invalide : jj/mm/aaaa"));
            // Enter on the disabled "Accepter" stores nothing and keeps the editor.
            ok->setFocus();
            touche(Qt::Key_Return);
            EXPECT_TRUE(d.isVisible()) << boite << ' ' << t.tape;
        }
    }
}

TEST(DatesEditeurs, InvoiceDatesAreReadLikeTheDayBox) {
    ScopedHome home;
    FichierGestion f;
    f.sql(QStringLiteral("insert into fournisseur (code_four, nom_prenom) values (7, 'A')"));
    // The supplier was inserted by direct SQL, so the dataset is refreshed before Locate() looks
    // for it.
    f.module().db_fournisseur.Refresh();
    ASSERT_TRUE(f.module().db_fournisseur.Locate(QStringLiteral("code_four"), {7}));
    f.dialogues().answerForm([](QDialog& d) {
        return piloter(d, [](QDialog& d) {
            taper(enfant<QLineEdit>(d, "DBE_NUM_FACTURE"), QStringLiteral("4"));
            // Both ends of the period get readable dates first, so that only the box being tried
            // decides whether "Accepter" is on.
            taper(enfant<QLineEdit>(d, "DBE_PERIODE_DU"), QStringLiteral("1/3/09"));
            taper(enfant<QLineEdit>(d, "DBE_PERIODE_AU"), QStringLiteral("31/3/09"));
            for (const char* boite : {"DBE_DATE_FACTURE", "DBE_PERIODE_DU", "DBE_PERIODE_AU"}) {
                Essayer(d, boite);
            }
            // Essayer() left 5 March in all three boxes. Only the end of the period is changed,
            // which gives the 2009-03-31 expected below.
            taper(enfant<QLineEdit>(d, "DBE_PERIODE_AU"), QStringLiteral("310309"));
            enfant<QPushButton>(d, "BOk")->click();
        });
    });
    ASSERT_TRUE(EditerFacture(true));
    // In SQL, joining with a null gives null, so one date left unstored spoils the whole string.
    EXPECT_EQ(f.valeur(QStringLiteral("select date_facture||'/'||periode_du||'/'||periode_au "
                                      "from factures where num_facture=4")),
              QStringLiteral("2009-03-05/2009-03-05/2009-03-31"));
    // Only forms may have been asked for: a refused date is explained beside its box, never in a
    // message.
    for (const Asked& a : f.dialogues().asked()) {
        EXPECT_EQ(a.kind, Asked::Form) << a.text.toStdString();
    }
}

TEST(DatesEditeurs, TheMonthlyStatementsInventoryDayIsReadLikeTheDayBox) {
    ScopedHome home;
    FichierGestion f;
    // No columns are named, so the values must match the table's columns in number and order; the
    // first is the month, 3.
    f.sql(QStringLiteral("insert into etat_mensuel values (3, 0, 0, 0, 0, 0, 0, 0, 0)"));
    TInventaireMois inventaire;
    f.dialogues().answerForm([](QDialog& d) {
        return piloter(d, [](QDialog& d) {
            Essayer(d, "EDateInventaire");
            // Differs from the 5 March left by Essayer(), so the check at the end proves that this
            // last entry was the one returned.
            taper(enfant<QLineEdit>(d, "EDateInventaire"), QStringLiteral("310309"));
            enfant<QPushButton>(d, "BOk")->click();
        });
    });
    ASSERT_TRUE(SaisirEtatMensuel(3, nullptr, &inventaire));
    EXPECT_EQ(inventaire.date, J(31, 3));
}

} // namespace
