/*
 * Checks the printed purchase invoice end to end: each test fills its own fixture with suppliers,
 * articles, invoices and movements, runs FactureAchat and reads the resulting text back. Rows have
 * to be inserted before produire() is called, and the text helpers then read the PDF of the latest
 * call. One test replaces the PDF with a context that measures texts against their frames, another
 * recomputes the amounts of a generated year by SQL, and the last goes through the document
 * catalogue.
 */
#include "EtatOutils.h"
#include "FichierFournisseurs.h"
#include "UCVMontant.h"
#include "UEtat.h"
#include "UMasque.h"
#include "UPagesEtat.h"
#include "bureautique/UDocumentsBureautique.h"
#include "fournisseurs/UDocumentsFournisseurs.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using qtest::FichierFournisseurs;
using qtest::Le;

namespace {

// The edition date, 5 April 2009, is what the tests expect after "Date :"; modele keeps its
// default unless a test sets it.
TParametresEdition Facture(int codeFour, int numero) {
    TParametresEdition p;
    p.type = TTypeDocument::FactureAchat;
    p.code_four = codeFour;
    p.num_facture = numero;
    p.fait_le = Le(5, 4);
    return p;
}

// Supplier 1 with invoice 3 over March 2009, supplier 2 with invoice 1 over the same month.
void Factures(FichierFournisseurs& f) {
    f.fournisseur(1, QStringLiteral("SARL EL BARAKA"), QStringLiteral("12 RUE DES FRERES"));
    f.fournisseur(2, QStringLiteral("ETS BENALI"), QStringLiteral("ZONE INDUSTRIELLE"));
    f.article(1, QStringLiteral("RIZ"));
    f.article(2, QStringLiteral("HUILE DE TABLE"));
    // Dated 3 April, so it differs from the edition date of Facture() by two days but shares its
    // year; a test on the year of the number has to move one of them.
    f.facture(1, 3, Le(3, 4), Le(1, 3), Le(31, 3));
    f.facture(2, 1, Le(3, 4), Le(1, 3), Le(31, 3));
}

} // namespace

TEST(FactureAchat, NothingWithoutPurchasesOfTheSupplierInThePeriod) {
    FichierFournisseurs f;
    Factures(f);
    // Outside the period, another supplier's purchase, an exit: none is supplier 1's invoice.
    f.mouvement(1, 1, 10, Le(28, 2), 10, 50, 1);
    // This date and the 28 February above miss the period by a single day, so a bound that is off
    // by one would make the invoice appear.
    f.mouvement(2, 1, 10, Le(1, 4), 10, 50, 1);
    f.mouvement(3, 1, 10, Le(15, 3), 10, 50, 2);
    f.mouvement(4, 1, 22, Le(15, 3), 10, 50, 1);
    // 1/3 is a recorded invoice with no purchase to print; the others have an unknown supplier (0,
    // 7) or a number supplier 1 doesn't have (0, 9).
    struct Cas {
        int code, numero;
    } cas[] = {{1, 3}, {0, 3}, {1, 0}, {1, 9}, {7, 3}};
    for (const Cas& c : cas) {
        EXPECT_FALSE(f.produire(FactureAchat, Facture(c.code, c.numero)))
            << c.code << "/" << c.numero;
    }
    // The bounds of the period are inside it.
    f.mouvement(5, 1, 10, Le(31, 3), 1, 2.5, 1);
    // Same invoice as the first case above, so the row of 31 March alone turns the result from
    // false to true, and only that row may be printed.
    ASSERT_TRUE(f.produire(FactureAchat, Facture(1, 3)));
    EXPECT_EQ(f.lignesAvec(QStringLiteral("RIZ")).size(), 1);
}

TEST(FactureAchat, TotalInFiguresAndWordsWithTheSupplierAndTheEstablishment) {
    FichierFournisseurs f;
    Factures(f);
    f.mouvement(1, 1, 10, Le(2, 3), 20, 25, 1);   // 500.00
    f.mouvement(2, 2, 10, Le(9, 3), 4, 112.5, 1); // 450.00
    f.mouvement(3, 1, 10, Le(31, 3), 2, 25, 1);   // 50.00
    // Falls in the same month, so only the supplier sets it apart: if it were counted, the total
    // would be 10 900.00 instead of 500 + 450 + 50 = 1 000.00.
    f.mouvement(4, 2, 10, Le(10, 3), 100, 99, 2); // another supplier's
    ASSERT_TRUE(f.produire(FactureAchat, Facture(1, 3)));
    EXPECT_EQ(f.pages(), 1);
    const QString texte = f.texte();
    // The bank number is made of the four default account values of fournisseur(), joined with
    // hyphens.
    for (const QString& attendu :
         {QStringLiteral("SARL EL BARAKA"), QStringLiteral("12 RUE DES FRERES"),
          QStringLiteral("001-00123-0123456789-45"), QStringLiteral("Date : 05/04/2009"),
          QStringLiteral("Doit"), qtest::kLigneEtablissement,
          QStringLiteral("Réf : Decret 05 - 465 J O N° 8 DECEMBRE 05"),
          QStringLiteral("Arrêtée la présente facture à la somme de :"),
          QStringLiteral("Cachet , Signature Griffe")}) {
        EXPECT_TRUE(texte.contains(attendu)) << attendu.toStdString() << "\n"
                                             << texte.toStdString();
    }
    // The number over the year of the invoice's own date.
    EXPECT_EQ(f.lignesAvec(QStringLiteral("FACTURE N° 3/2009")).size(), 1) << texte.toStdString();
    // Goes through the laid-out lines because the label and its amount are separate texts that
    // only share a line there.
    const QStringList total = f.lignesAvec(QStringLiteral("T O T A L"));
    ASSERT_EQ(total.size(), 1);
    EXPECT_TRUE(total[0].endsWith(QStringLiteral("1 000.00"))) << total[0].toStdString();
    // simplified() turns line breaks into blanks, so the amount in words still matches when it
    // wraps.
    EXPECT_TRUE(texte.simplified().contains(QStringLiteral("MILLE DA, 00 CTS")))
        << texte.toStdString();
    // One line per purchase, oldest first, with the plain unit price and the grouped amount.
    const QStringList lignes = f.lignes();
    // indexOf() matches the whole line, hence the leading ".*" for what comes before the article.
    // A line that isn't found gives -1, which breaks the chain of comparisons below as surely as a
    // wrong order does.
    const int riz =
        int(lignes.indexOf(QRegularExpression(QStringLiteral(".*RIZ 20.00 25.00 500.00"))));
    const int huile = int(
        lignes.indexOf(QRegularExpression(QStringLiteral(".*HUILE DE TABLE 4.00 112.50 450.00"))));
    const int dernier =
        int(lignes.indexOf(QRegularExpression(QStringLiteral(".*RIZ 2.00 25.00 50.00"))));
    EXPECT_TRUE(riz >= 0 && riz < huile && huile < dernier) << lignes.join('\n').toStdString();

    // Without a readable invoice date the number goes with the year of the "Fait le" date.
    f.sql(QStringLiteral("update factures set date_facture=NULL"));
    TParametresEdition p = Facture(1, 3);
    // A year other than 2009 shows which date the number used; with both dates in 2009 the two
    // sources would print the same.
    p.fait_le = QDate(2010, 1, 5);
    ASSERT_TRUE(f.produire(FactureAchat, p));
    // Comparing whole lists asks for exactly one such line, with nothing else on it.
    EXPECT_EQ(f.lignesAvec(QStringLiteral("FACTURE N° 3/")),
              QStringList{QStringLiteral("FACTURE N° 3/2010")});
}

TEST(FactureAchat, LongInvoiceRepeatsTheColumnHeadsAndEndsWithTheTotal) {
    FichierFournisseurs f;
    Factures(f);
    for (int i = 0; i < 60; ++i) {
        // Articles alternate and the days wrap after the 31st (i = 30 is 31 March, i = 31 is 1
        // March again), so every row stays in the period. Sixty amounts of 10 give the 600
        // expected in words below.
        f.mouvement(i + 1, 1 + i % 2, 10, Le(1, 3).addDays(i % 31), 1, 10, 1);
    }
    ASSERT_TRUE(f.produire(FactureAchat, Facture(1, 3)));
    // Copied before the page checks, so the pages can still be looked at when one of them fails.
    f.garder(QStringLiteral("10-facture-longue"));
    const int pages = f.pages();
    ASSERT_GE(pages, 2);
    EXPECT_FALSE(f.texte(1).contains(QStringLiteral("T O T A L")));
    EXPECT_TRUE(f.texte(pages).contains(QStringLiteral("T O T A L")));
    EXPECT_TRUE(f.texte(pages).simplified().contains(QStringLiteral("SIX CENTS DA, 00 CTS")))
        << f.texte(pages).toStdString();
    // The supplier block is on the first page only; every further page says which invoice and
    // whose it is, even one that holds only the total.
    EXPECT_FALSE(f.texte(1).contains(QStringLiteral("(suite)")));
    for (int page = 2; page <= pages; ++page) {
        // Adds the page number to any failure message of this pass.
        SCOPED_TRACE(page);
        EXPECT_TRUE(f.texte(page).contains(QStringLiteral("Page : %1").arg(page)));
        // This label is taken as the mark of the supplier block, since the name itself is repeated
        // on the further pages.
        EXPECT_FALSE(f.texte(page).contains(QStringLiteral("N° R/C")));
        EXPECT_TRUE(
            f.texte(page).simplified().contains(QStringLiteral("FACTURE N° 3/2009 (suite)")));
        EXPECT_TRUE(f.texte(page).contains(QStringLiteral("SARL EL BARAKA")));
    }
    EXPECT_TRUE(f.texte(2).contains(QStringLiteral("DESIGNATIONS")));
}

namespace {

// Prepares the pages and keeps the texts that run past their frames.
class TContexteCoupes final : public TContexteDocument {
public:
    explicit TContexteCoupes(const TListeDenrees& liste) : m_liste(liste) {}
    const TListeDenrees& Liste() const override { return m_liste; }
    // Lays the document out in memory and examines each page, numbered from 1, without writing a
    // file. The pages are local and vanish on return, so what the test needs is copied into the
    // public fields.
    bool Montrer(TEtat& etat) override {
        TPagesEtat pages;
        etat.Preparer(pages);
        for (int n = 1; n <= pages.NombrePages(); ++n) {
            coupes << qtest::TextesCoupes(*pages.Page(n), &textes);
        }
        nombrePages = pages.NombrePages();
        return true;
    }
    bool Interactif() const override { return false; }
    QWidget* Parent() const override { return nullptr; }
    std::unique_ptr<IProgressionDocument> Progression() override {
        return std::make_unique<TProgressionMuette>();
    }
    QString FichierSortie() const override { return {}; }
    // Read by the test once the document function has returned. Cut texts are appended, so a
    // second Montrer() on the same context would add to those of the first.
    QStringList coupes;
    int textes = 0;
    int nombrePages = 0;

private:
    // A reference, not a copy: the fixture that owns the list has to outlive this context.
    const TListeDenrees& m_liste;
};

} // namespace

// Order and delivery numbers of up to six figures, a seven-figure amount and a long name print
// whole inside their cells.
TEST(FactureAchat, LongNumbersAndAmountsAreNotCut) {
    FichierFournisseurs f;
    Factures(f);
    // Right-to-left text with digits inside replaces the name and address of supplier 1.
    f.sql(QStringLiteral("update fournisseur set nom_prenom=?, adresse=? where code_four=1"),
          {QStringLiteral("مؤسسة النور للتجارة والتوزيع 2000"),
           QStringLiteral("حي 500 مسكن عمارة 12 البليدة")});
    const struct {
        int bc, bl;
        // The amounts are 9 999 999.99, 1 233 942.72 (999.5 x 1234.56) and 1.00, so the total, 11
        // 233 943.71, is one figure longer than the largest line.
        double quantite, pu;
    } lignes[] = {{12345, 54321, 1, 9999999.99}, {123456, 654321, 999.5, 1234.56}, {7, 8, 1, 1}};
    int n = 0;
    for (const auto& l : lignes) {
        ++n;
        f.mouvement(n, 1, 10, Le(10 + n, 3), l.quantite, l.pu, 1);
        // mouvement() writes 0 as both numbers, so the order and delivery values have to be set
        // afterwards, row by row.
        f.sql(QStringLiteral("update stock set num_bc=?, date_bc=?, num_bl=?, date_bl=? "
                             "where num_mvt=?"),
              {l.bc, Le(9 + n, 3), l.bl, Le(10 + n, 3), n});
    }
    TContexteCoupes ctx(f.liste());
    // Called directly, because produire() would supply its own PDF context instead of this one.
    ASSERT_TRUE(FactureAchat(Facture(1, 3), ctx));
    ASSERT_GE(ctx.nombrePages, 1);
    // Without a minimum of texts examined, an empty list of cut texts would prove nothing.
    EXPECT_GT(ctx.textes, 50);
    EXPECT_TRUE(ctx.coupes.isEmpty()) << ctx.coupes.join(u'\n').toStdString();
}

TEST(FactureAchat, PrintedFiguresEqualTheRowsOfADemoYear) {
    FichierFournisseurs f(3000);
    // Every third invoice of the year, checked against the movements read here on their own.
    TQuery factures;
    factures.SetDatabase(&f.module().Database1);
    factures.SetSQL(QStringLiteral("select code_four, num_facture, periode_du, periode_au"
                                   " from factures order by code_four, num_facture"));
    factures.Open();
    ASSERT_GT(factures.RecordCount(), 3);
    int vues = 0;
    // Takes rows 0, 3, 6 and so on; the check for more than three invoices guarantees at least two
    // passes.
    for (int i = 0; i < factures.RecordCount(); i += 3) {
        factures.SetCurrentRow(i);
        const int code = factures.FieldByName(QStringLiteral("code_four")).AsInteger();
        const int numero = factures.FieldByName(QStringLiteral("num_facture")).AsInteger();
        // In the order of the three placeholders of the condition below, which the sum and the
        // count share.
        const QVariantList periode = {code,
                                      factures.FieldByName(QStringLiteral("periode_du")).AsDate(),
                                      factures.FieldByName(QStringLiteral("periode_au")).AsDate()};
        const QString achats = QStringLiteral(" from stock where nat_op=10 and code_four=?"
                                              " and date_op between ? and ?");
        // Over no rows the sum is null and reads as 0; the count decides whether an invoice is
        // expected.
        const double somme =
            f.valeur(QStringLiteral("select sum(quantite*pu)") + achats, periode).toDouble();
        const int nombre = f.valeur(QStringLiteral("select count(*)") + achats, periode).toInt();
        if (nombre == 0) {
            EXPECT_FALSE(f.produire(FactureAchat, Facture(code, numero)));
            continue;
        }
        ASSERT_TRUE(f.produire(FactureAchat, Facture(code, numero))) << code << "/" << numero;
        ++vues;
        // Each purchase is one line ending with its amount; the lines' amounts add up.
        double lues = 0;
        int lignes = 0;
        // The lazy middle part makes the capture start as early as it can: a line ending in "25.00
        // 1 500.00" gives "1 500.00", where a greedy one would leave only "500.00".
        const QRegularExpression montant(
            QStringLiteral("^\\d*\\s*\\d{2}/\\d{2}/\\d{4} .*? (\\d{1,3}(?: \\d{3})*\\.\\d\\d)$"));
        for (const QString& l : f.lignes()) {
            const auto m = montant.match(l);
            if (m.hasMatch()) {
                ++lignes;
                lues += QString(m.captured(1)).remove(u' ').toDouble();
            }
        }
        EXPECT_EQ(lignes, nombre) << code << "/" << numero << "\n"
                                  << f.lignes().join(u'\n').toStdString();
        // Each printed amount may be off by half a centime from rounding, so 40 lines allow a gap
        // of 0.20; the last term covers floating-point error.
        EXPECT_NEAR(lues, somme, 0.005 * nombre + 1e-6);
        // The total, in figures and in words, is that of the amounts printed above it.
        const QStringList total = f.lignesAvec(QStringLiteral("T O T A L"));
        ASSERT_EQ(total.size(), 1);
        EXPECT_TRUE(total[0].endsWith(FormaterMasque(lues, QStringLiteral("### ### ### ##0.00"))))
            << total[0].toStdString() << " / " << lues;
        EXPECT_TRUE(f.texte().simplified().contains(MontantEnLettres(QStringLiteral("FR"), lues)));
    }
    // Fails if every invoice sampled was empty, in which case the comparisons above never ran.
    EXPECT_GT(vues, 0);
}

TEST(FactureAchat, TheOfficeEntryRoutesEveryModelButOneToThePrintedInvoice) {
    FichierFournisseurs f;
    Factures(f);
    f.mouvement(1, 1, 10, Le(2, 3), 20, 25, 1);
    TCatalogueDocuments catalogue;
    EnregistrerDocumentsFournisseurs(catalogue);
    for (TTypeDocument type : {TTypeDocument::EtatDepenses, TTypeDocument::ListeFournisseurs,
                               TTypeDocument::StockParArticle, TTypeDocument::FicheFournisseur}) {
        EXPECT_TRUE(catalogue.Contient(type)) << Numero(type);
    }
    // The invoice has one entry, the office family's, which knows both models.
    EXPECT_FALSE(catalogue.Contient(TTypeDocument::FactureAchat));
    // Has to come after the check above, which needs a catalogue holding the supplier family
    // alone.
    EnregistrerDocumentsBureautique(catalogue);
    // Wraps the catalogue call as a document function, so that produire() can run it and check the
    // PDF like a direct call.
    const auto lancer = [&](int modele) {
        TParametresEdition p = Facture(1, 3);
        p.modele = modele;
        return f.produire(
            [&](const TParametresEdition& q, TContexteDocument& ctx) {
                return catalogue.Lancer(TTypeDocument::FactureAchat, q, ctx);
            },
            p);
    };
    EXPECT_TRUE(lancer(0));
    EXPECT_TRUE(lancer(-1));
}
