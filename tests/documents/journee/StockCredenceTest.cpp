/*
 * Tests the store's stock list and the crédence sheet through their printed text, and the way the
 * day's documents report progress. The first tests fill a management file, produce a PDF and
 * search its pages with regular expressions. The last two launch documents from the catalogue with
 * a recording context instead of a file, to count what is shown and how many steps are reported.
 * They all work on the fixture's open file, which the denrée list of a given day is read from.
 */
#include "JourneeTestUtil.h"

#include "UListeDenrees.h"
#include "journee/UDocumentsJournee.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using qtest::J;

namespace {

using TD = TTypeDocument;

class DocumentsDuJour : public ::testing::Test {
protected:
    void SetUp() override { qtest::IdentiteDeTest(); }

    // A failed run is recorded but still returned; the tests then stop on the page count. The date
    // faitLe is the one printed beside the signatures and is independent of the day.
    qtest::Produit Produire(TTypeDocument type, const QDate& jour, const QDate& faitLe = {}) {
        auto r = qtest::ProduireDocument(type, jour, dossier.path(), faitLe);
        EXPECT_TRUE(r.ok) << r.erreur.toStdString();
        return r;
    }

    qtest::ScopedHome home;
    qtest::FichierGestion fichier;
    QTemporaryDir dossier;
};

// Matches anywhere in the text. The pattern is decoded as UTF-8 because several contain accented
// letters.
bool Contient(const QString& texte, const char* motif) {
    return texte.contains(QRegularExpression(QString::fromUtf8(motif)));
}

} // namespace

// An article's amount is its opening value plus entries minus exits, each at its own price, and
// the unit price is that amount divided by what is left: 27.00 / 11 gives 2.45. With nothing left
// the price prints as 0.00, though the amount may stay negative.
TEST_F(DocumentsDuJour, StockOfTheStoreValuesEachArticleAtTheEndOfTheDay) {
    fichier.article(1, QStringLiteral("RIZ"), 10, 2);
    fichier.mouvement(1, 1, 10, J(2, 1), 5, 3);
    fichier.mouvement(2, 1, 22, J(3, 1), 4, 2);
    // Nothing left, yet a value: bought at 2.00, gone out at 3.00.
    fichier.article(2, QStringLiteral("SUCRE"), 0, 0);
    fichier.mouvement(3, 2, 10, J(2, 1), 10, 2);
    fichier.mouvement(4, 2, 22, J(3, 1), 10, 3);
    // After the day: not counted.
    fichier.mouvement(5, 2, 10, J(4, 1), 7, 2);
    fichier.article(3, QStringLiteral("SEMOULE"), 0, 0);
    // 0.1 + 0.2 - 0.3 leaves a remainder of the sums, not a stock.
    fichier.article(4, QStringLiteral("SEL"), 0, 0);
    fichier.mouvement(6, 4, 10, J(1, 1), 0.1, 2);
    fichier.mouvement(7, 4, 10, J(2, 1), 0.2, 2);
    // In binary floating point the quantity left is about 5.6e-17, not 0. Dividing by it would
    // print an enormous price, so it has to be treated as zero. The amount is still 0.20 + 0.40 -
    // 0.90 = -0.30, and the total 27.00 - 10.00 - 0.30 = 16.70.
    fichier.mouvement(8, 4, 22, J(3, 1), 0.3, 3);

    const auto r = Produire(TD::Stock, J(3, 1));
    ASSERT_EQ(r.pages, 1);
    const QString texte = qtest::TexteMisEnPage(r.pdf, 1);
    const char* attendus[] = {
        R"(REPUBLIQUE ALGERIENNE DEMOCRATIQUE ET POPULAIRE)",
        R"(LYCEE IBN KHALDOUN W\. ORAN)",
        R"(STOCK DU MAGASIN)",
        R"(Journée du 03/01/2009)",
        R"(Page : 1)",
        R"(N°ORD\s+Code\s+Désignation de Produits\s+Quantité\s+Prix Unitaire\s+Montant)",
        // 15 - 4 left, worth 20 + 15 - 8.
        R"(\n\s*1\s+1\s+RIZ\s+11\.00\s+2\.45\s+27\.00\s*\n)",
        R"(\n\s*2\s+2\s+SUCRE\s+0\.00\s+0\.00\s+-10\.00\s*\n)",
        R"(\n\s*3\s+3\s+SEMOULE\s+0\.00\s+0\.00\s+0\.00\s*\n)",
        R"(\n\s*4\s+4\s+SEL\s+0\.00\s+0\.00\s+-0\.30\s*\n)",
        R"(TOTAL \.{5}\s+16\.70)",
    };
    for (const char* a : attendus) {
        EXPECT_TRUE(Contient(texte, a)) << a << "\n" << texte.toStdString();
    }
}

// Nature 10 goes to the entries and 21, 22 and 24 to the exits. Each article has a single movement
// on the day, so finding its name in one half and not in the other shows where it was sorted.
TEST_F(DocumentsDuJour, CredenceSplitsEntriesAndExitsThenMenusOnTheirOwnPage) {
    fichier.article(1, QStringLiteral("RIZ"), 0, 0);
    fichier.article(2, QStringLiteral("LENTILLES"), 20, 1);
    fichier.article(3, QStringLiteral("HUILE"), 20, 1);
    fichier.article(4, QStringLiteral("ANCIEN CODE"), 20, 1);
    fichier.article(5, QStringLiteral("CAFE"), 20, 1);
    fichier.mouvement(1, 1, 10, J(10, 3), 5, 3);
    fichier.mouvement(2, 2, 22, J(10, 3), 2, 4.25);
    fichier.mouvement(3, 3, 24, J(10, 3), 1.5, 10);
    // A nature code of older data: neither an entry nor an exit.
    fichier.mouvement(4, 4, 2, J(10, 3), 1, 1);
    fichier.mouvement(5, 5, 21, J(10, 3), 0.5, 12);
    // Another day.
    fichier.mouvement(6, 2, 10, J(11, 3), 9, 9);
    fichier.effectif(J(10, 3), 1, 80, 120, 60, 101);
    fichier.menu(J(10, 3), QStringLiteral("CAFE AU LAIT"), QStringLiteral("RIZ A LA VIANDE"),
                 QStringLiteral("GATEAU"), QStringLiteral("SOUPE DE LEGUMES"));

    // The signing date differs from the day so that each can be recognised on the page.
    const auto r = Produire(TD::FeuilleCredence, J(10, 3), J(12, 3));
    ASSERT_EQ(r.pages, 2);
    // A4 landscape: the entries fill the left half, the exits the right half.
    const double moitie = 8 + (297 - 16 - 5) / 2.0;
    const QString gauche = qtest::TexteMisEnPage(r.pdf, 1, moitie);
    const QString droite = qtest::TexteMisEnPage(r.pdf, 1, 297 - moitie, moitie);
    EXPECT_TRUE(Contient(gauche, R"(ENTREES)"));
    EXPECT_TRUE(Contient(gauche, R"(\n\s*1\s+RIZ\s+5\.00\s+3\.00\s*\n)")) << gauche.toStdString();
    EXPECT_TRUE(Contient(droite, R"(SORTIES)"));
    EXPECT_TRUE(Contient(droite, R"(\n\s*2\s+LENTILLES\s+2\.00\s+4\.25\s*\n)"))
        << droite.toStdString();
    EXPECT_TRUE(Contient(droite, R"(\n\s*3\s+HUILE\s+1\.50\s+10\.00\s*\n)"));
    EXPECT_TRUE(Contient(droite, R"(\n\s*5\s+CAFE\s+0\.50\s+12\.00\s*\n)"));
    // Besides the other half's articles, this looks for nature 2 and for the 9.00 of the next
    // day's movement, which belong in neither half.
    for (const char* absent : {"LENTILLES", "HUILE", "CAFE", "ANCIEN CODE", "9.00"}) {
        EXPECT_FALSE(gauche.contains(QLatin1String(absent))) << absent;
    }
    for (const char* absent : {"RIZ", "ANCIEN CODE", "9.00"}) {
        EXPECT_FALSE(droite.contains(QLatin1String(absent))) << absent;
    }
    const QString page1 = qtest::TexteMisEnPage(r.pdf, 1);
    EXPECT_TRUE(Contient(page1, R"(FEUILLE DE CREDENCE)"));
    EXPECT_TRUE(Contient(page1, R"(de la Journée du 10/03/2009)"));
    // The optional spaces allow for a title printed with spaced letters, which the extraction may
    // or may not separate.
    EXPECT_FALSE(Contient(page1, R"(M ?E ?N ?U)"));

    const QString page2 = qtest::TexteMisEnPage(r.pdf, 2);
    const char* attendus[] = {R"(FEUILLE DE CREDENCE)", R"(M ?E ?N ?U)", R"(Petit Déjeuner)",
                              R"(CAFE AU LAIT)", R"(RIZ A LA VIANDE)", R"(SOUPE DE LEGUMES)",
                              // Breakfast, lunch and dinner; the snack is left out.
                              R"(Internes\.{11}\s+80\s+120\s+101)",
                              R"(Totaux\.{7}\s+80\s+120\s+101)", R"(Fait A\s+ES SENIA)",
                              R"(Le\s+12/03/2009)", R"(Le Cuisinier)", R"(Le Magasinier)"};
    for (const char* a : attendus) {
        EXPECT_TRUE(Contient(page2, a)) << a << "\n" << page2.toStdString();
    }
    EXPECT_FALSE(page2.contains(QStringLiteral("GATEAU")));
    EXPECT_FALSE(page2.contains(QStringLiteral("ENTREES")));
}

// An article with stock but no movement must not be listed, yet the column headings and the menu
// page are still printed.
TEST_F(DocumentsDuJour, CredenceOfADayWithoutMovementKeepsItsEmptyColumns) {
    fichier.article(1, QStringLiteral("RIZ"), 5, 1);
    const auto r = Produire(TD::FeuilleCredence, J(10, 3), J(10, 3));
    ASSERT_EQ(r.pages, 2);
    const QString page1 = qtest::TexteMisEnPage(r.pdf, 1);
    // [\s\S]* is used because a dot does not match line breaks, and the heading stands below the
    // title.
    EXPECT_TRUE(Contient(page1, R"(ENTREES[\s\S]*Désignation des Denrées)"));
    EXPECT_FALSE(page1.contains(QStringLiteral("RIZ")));
    EXPECT_TRUE(Contient(qtest::TexteMisEnPage(r.pdf, 2), R"(M ?E ?N ?U)"));
}

namespace {

// A context that records the progress a document reports; its user may stop it at once.
class ContexteSuivi final : public TContexteDocument {
public:
    ContexteSuivi(const TListeDenrees& l, bool arreter) : m_liste(l), m_arreter(arreter) {}
    const TListeDenrees& Liste() const override { return m_liste; }
    bool Montrer(TEtat&) override {
        ++montres;
        return true;
    }
    bool Interactif() const override { return false; }
    QWidget* Parent() const override { return nullptr; }
    std::unique_ptr<IProgressionDocument> Progression() override {
        // Being local to a member function, this struct may read the private m_arreter. It refers
        // to the context, which must therefore outlive it.
        struct Suivi final : IProgressionDocument {
            ContexteSuivi& ctx;
            explicit Suivi(ContexteSuivi& c) : ctx(c) {}
            void Init(int maximum, const QString&) override { ctx.maximum = maximum; }
            // Steps are added up without a cap, so a document that reports too many is noticed.
            void Avancer(int n) override { ctx.pas += n; }
            // The answer is the same from the first question on, so a document is told to stop as
            // soon as it asks.
            bool Annule() const override { return ctx.m_arreter; }
        };
        return std::make_unique<Suivi>(*this);
    }
    QString FichierSortie() const override { return {}; }
    int montres = 0;
    int maximum = 0;
    int pas = 0;

private:
    const TListeDenrees& m_liste;
    bool m_arreter;
};

} // namespace

// A stop requested by the user must make Lancer return false without Montrer being called, so no
// partial document appears.
TEST_F(DocumentsDuJour, AStoppedDocumentShowsNothing) {
    fichier.article(1, QStringLiteral("RIZ"), 5, 1);
    TListeDenrees liste(nullptr, J(10, 3));
    TCatalogueDocuments catalogue;
    EnregistrerDocumentsJournee(catalogue);
    for (TTypeDocument type : {TD::Stock, TD::FeuilleMouvementsA4, TD::FeuilleMouvementsA3,
                               TD::FeuilleGlobaleA4, TD::FeuilleGlobaleA3}) {
        ContexteSuivi ctx(liste, true);
        EXPECT_FALSE(catalogue.Lancer(type, TParametresEdition{}, ctx)) << Numero(type);
        EXPECT_EQ(ctx.montres, 0) << Numero(type);
    }
}

// The progress window adds each step it is given: a document must end with a full bar, not
// past it.
TEST_F(DocumentsDuJour, ProgressEndsFullOnce) {
    for (int code = 1; code <= 4; ++code) {
        // The opening stock of 5 keeps all four articles on the movement sheets too, so each
        // document type has the same four steps to report.
        fichier.article(code, QStringLiteral("ARTICLE %1").arg(code), 5, 1);
    }
    TListeDenrees liste(nullptr, J(10, 3));
    TCatalogueDocuments catalogue;
    EnregistrerDocumentsJournee(catalogue);
    for (TTypeDocument type : {TD::Stock, TD::FeuilleMouvementsA4, TD::FeuilleMouvementsA3,
                               TD::FeuilleGlobaleA4, TD::FeuilleGlobaleA3}) {
        // A new context per type starts the counters at zero; a shared one would add up the steps
        // of all the documents.
        ContexteSuivi ctx(liste, false);
        EXPECT_TRUE(catalogue.Lancer(type, TParametresEdition{}, ctx)) << Numero(type);
        EXPECT_EQ(ctx.montres, 1) << Numero(type);
        EXPECT_EQ(ctx.maximum, 4) << Numero(type);
        // Too few steps would leave the bar short; counting the articles twice would give 8
        // against a maximum of 4.
        EXPECT_EQ(ctx.pas, ctx.maximum) << Numero(type);
    }
}
