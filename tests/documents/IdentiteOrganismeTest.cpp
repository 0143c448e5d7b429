/*
 * Checks how an organisation's identity becomes the lines printed on documents, and how the
 * catalogue starts documents by type. The first test works on an identity held in memory. The next
 * three go through storage: defaults of the installation, settings of the user, and the identity
 * kept in a management file, with IdentiteOrganisme() giving the one in force. They open a
 * ScopedHome before reading or saving any identity. The catalogue test stands apart and uses a
 * stub context.
 */
#include "FichierGestion.h"
#include "TestDirs.h"
#include "UCVFichiers.h"
#include "UControlesEtat.h"
#include "UDocument.h"
#include "UIdentiteOrganisme.h"

#include <QSettings>

#include <gtest/gtest.h>

namespace {

// Pairs hold French first, then Arabic, and are indexed by kEditionFR and kEditionAR. The ministry
// line equals sigleTutelle in both languages, which is the condition for LigneMinistere to print
// nomTutelle instead.
TIdentiteOrganisme Exemple() {
    TIdentiteOrganisme id;
    id.ministere = {QStringLiteral("MESRS"), QStringLiteral("MESRS")};
    id.direction = {QStringLiteral("Direction des oeuvres"), QStringLiteral("مديرية الخدمات")};
    id.etablissement = {QStringLiteral("Résidence Nord"), QStringLiteral("الإقامة الشمالية")};
    id.wilaya = {QStringLiteral("Oran"), QStringLiteral("وهران")};
    id.ville = QStringLiteral("Oran");
    id.categorie = QStringLiteral("5");
    id.sigleTutelle = QStringLiteral("MESRS");
    id.nomTutelle = {QStringLiteral("Ministère de l'Enseignement Supérieur"),
                     QStringLiteral("وزارة التعليم العالي")};
    return id;
}

} // namespace

TEST(IdentiteOrganisme, LinesPerLanguage) {
    TIdentiteOrganisme id = Exemple();
    struct Cas {
        QString etablissement;
        int langue;
        QString attendu;
    } cas[] = {
        {QStringLiteral("Résidence Nord"), kEditionFR, QStringLiteral("Résidence Nord W. Oran")},
        {QStringLiteral("#Cantine centrale"), kEditionFR, QStringLiteral("Cantine centrale")},
        {QStringLiteral("الإقامة"), kEditionAR, QStringLiteral("الإقامة وهران")},
        {QStringLiteral("#الإقامة"), kEditionAR, QStringLiteral("الإقامة")},
    };
    // Each case replaces the name in its own language and leaves the province. French appends "W.
    // Oran", Arabic appends the province without a prefix. A leading # is removed and also keeps
    // the province off: "#Cantine centrale" gives "Cantine centrale".
    for (const Cas& c : cas) {
        id.etablissement[static_cast<std::size_t>(c.langue)] = c.etablissement;
        EXPECT_EQ(LigneEtablissement(id, c.langue), c.attendu) << c.etablissement.toStdString();
    }
    // No province: the name alone, never a dangling "W.".
    id.etablissement[kEditionFR] = QStringLiteral("Résidence Nord");
    // The Arabic province stays filled, so the fallback checked further down must take the whole
    // French line and not mix in an Arabic province.
    id.wilaya[kEditionFR].clear();
    EXPECT_EQ(LigneEtablissement(id, kEditionFR), QStringLiteral("Résidence Nord"));
    // No Arabic name: the French line.
    id.etablissement[kEditionAR].clear();
    EXPECT_EQ(LigneEtablissement(id, kEditionAR), QStringLiteral("Résidence Nord"));
    // The abbreviation of the supervising office becomes its full name; another line stays.
    EXPECT_EQ(LigneMinistere(id, kEditionFR), id.nomTutelle[kEditionFR]);
    // This text differs from the abbreviation, so it must be printed as entered although an Arabic
    // full name exists.
    id.ministere[kEditionAR] = QStringLiteral("وزارة الصحة");
    EXPECT_EQ(LigneMinistere(id, kEditionAR), QStringLiteral("وزارة الصحة"));
    // Without an abbreviation there is nothing to match: the ministry line stays "MESRS" even
    // though nomTutelle is still filled.
    id.sigleTutelle.clear();
    EXPECT_EQ(LigneMinistere(id, kEditionFR), QStringLiteral("MESRS"));
}

TEST(IdentiteOrganisme, StoredPerUserOverInstallationDefaults) {
    qtest::ScopedHome home;
    const QString programme = home.file(QStringLiteral("programme"));
    QDir().mkpath(programme);
    // The programme folder outlives the test, so the former one is kept here and put back at the
    // end for the tests that follow.
    const QString ancien = DossierProgramme();
    DefinirDossierProgramme(programme);
    {
        // The inner block destroys the QSettings object, which writes its pending values to the
        // ini file before the identity is read.
        QSettings installation(programme + "/qorda.ini", QSettings::IniFormat);
        installation.setValue("organisme/ville", "Tlemcen");
        installation.setValue("organisme/etablissement_fr", "Lycée Ibn Khaldoun");
    }
    // Nothing is saved for the user yet, so the town comes from the installation's ini file.
    EXPECT_EQ(IdentiteOrganisme().ville, QStringLiteral("Tlemcen"));

    // The user's values now win over the ini file: the town goes from Tlemcen to Oran.
    ASSERT_TRUE(EnregistrerIdentiteOrganisme(Exemple()));
    const TIdentiteOrganisme lu = IdentiteOrganisme();
    EXPECT_EQ(lu.ville, QStringLiteral("Oran"));
    EXPECT_EQ(lu.etablissement[kEditionAR], QStringLiteral("الإقامة الشمالية"));
    EXPECT_EQ(lu.nomTutelle[kEditionFR], QStringLiteral("Ministère de l'Enseignement Supérieur"));

    TLibelle l1({}, {}), l2({}, {}), l3({}, {});
    // The three labels receive ministry, direction and establishment, in that order. The ministry
    // has already been expanded to its full name and the establishment carries its province.
    EnTeteOrganisme(&l1, &l2, &l3, QStringLiteral("AR"));
    EXPECT_EQ(l1.texte, QStringLiteral("وزارة التعليم العالي"));
    EXPECT_EQ(l2.texte, QStringLiteral("مديرية الخدمات"));
    EXPECT_EQ(l3.texte, QStringLiteral("الإقامة الشمالية وهران"));
    // A null label is skipped and the others are still filled; l3 changes from the Arabic to the
    // French line.
    EnTeteOrganisme(&l1, nullptr, &l3, QStringLiteral("FR"));
    EXPECT_EQ(l3.texte, QStringLiteral("Résidence Nord W. Oran"));
    DefinirDossierProgramme(ancien);
}

// Before an identity is entered, documents print what the main window's header shows: the
// kind of organisation and the file's place name, not a lone "W.".
TEST(IdentiteOrganisme, WithoutIdentityTheFilesOrganisationAndPlace) {
    qtest::ScopedHome home;
    qtest::FichierGestion f;
    f.sql(QStringLiteral("update options set organisme=2, faita='BLIDA'"));
    // The row was changed directly in SQL, so the options are loaded again before the identity
    // lines use them.
    f.module().LoadOptions();
    const TIdentiteOrganisme vide = IdentiteOrganisme();
    // The fallback applies to an empty name; with one filled in, the checks below would test
    // something else.
    ASSERT_TRUE(vide.etablissement[kEditionFR].isEmpty());
    // Both languages expect the same French text, made of the kind of organisation and the place
    // name BLIDA.
    for (int langue : {kEditionFR, kEditionAR}) {
        EXPECT_EQ(LigneEtablissement(vide, langue), QStringLiteral("LYCEE - INTERNAT - BLIDA"));
    }
    TLibelle l3({}, {});
    EnTeteOrganisme(nullptr, nullptr, &l3, QStringLiteral("FR"));
    EXPECT_EQ(l3.texte, QStringLiteral("LYCEE - INTERNAT - BLIDA"));
}

// A file that keeps an identity prints its own, whatever the installation's; once one of its
// months is closed (the fingerprint covers the identity) the file's identity stays.
TEST(IdentiteOrganisme, AFileKeepsItsOwnIdentity) {
    qtest::ScopedHome home;
    qtest::FichierGestion f;
    ASSERT_TRUE(EnregistrerIdentiteOrganisme(Exemple()));
    TIdentiteOrganisme bureau = Exemple();
    // Only the French name differs from the saved settings, so it shows which of the two sources
    // answered.
    bureau.etablissement[kEditionFR] = QStringLiteral("Lycée du bureau");
    // An empty string means the identity was saved; a refusal comes back as a message for the
    // user.
    EXPECT_EQ(EnregistrerIdentiteFichier(f.module().Database1, bureau), QString());
    EXPECT_EQ(IdentiteOrganisme().etablissement[kEditionFR], QStringLiteral("Lycée du bureau"));
    // IdentiteReglages() still returns the settings: saving into the file leaves them as they
    // were.
    EXPECT_EQ(IdentiteReglages().etablissement[kEditionFR], QStringLiteral("Résidence Nord"));
    EXPECT_EQ(IdentiteOrganisme().ville, QStringLiteral("Oran"));

    // This row marks January 2009 as closed, which is enough to lock the file's identity.
    f.sql(QStringLiteral("insert into clotures (annee, mois, quand, utilisateur, empreinte) "
                         "values (2009, 1, '2009-02-02T10:00:00', 'ALI', '00')"));
    bureau.etablissement[kEditionFR] = QStringLiteral("Autre");
    EXPECT_TRUE(EnregistrerIdentiteFichier(f.module().Database1, bureau)
                    .startsWith(QStringLiteral("Le mois de janvier 2009 est clôturé")));
    EXPECT_EQ(IdentiteOrganisme().etablissement[kEditionFR], QStringLiteral("Lycée du bureau"));
}

TEST(CatalogueDocuments, StartsOnlyRegisteredTypes) {
    TCatalogueDocuments catalogue;
    int appels = 0;
    catalogue.Enregistrer(TTypeDocument::ListeFournisseurs,
                          [&](const TParametresEdition& p, TContexteDocument&) {
                              ++appels;
                              return p.code_four == 3;
                          });
    TParametresEdition p;
    p.code_four = 3;
    // The action registered above ignores its context, so these answers are placeholders. Liste()
    // must return a reference and has no list to give, hence the abort if it were called.
    struct NulContexte : TContexteDocument {
        const TListeDenrees& Liste() const override { std::abort(); }
        bool Montrer(TEtat&) override { return false; }
        bool Interactif() const override { return false; }
        QWidget* Parent() const override { return nullptr; }
        std::unique_ptr<IProgressionDocument> Progression() override { return {}; }
        QString FichierSortie() const override { return {}; }
    } ctx;
    EXPECT_TRUE(catalogue.Contient(TTypeDocument::ListeFournisseurs));
    EXPECT_FALSE(catalogue.Contient(TTypeDocument::EtatDepenses));
    EXPECT_TRUE(catalogue.Lancer(TTypeDocument::ListeFournisseurs, p, ctx));
    EXPECT_FALSE(catalogue.Lancer(TTypeDocument::EtatDepenses, p, ctx));
    p.code_four = 0;
    EXPECT_FALSE(catalogue.Lancer(TTypeDocument::ListeFournisseurs, p, ctx));
    // Lancer returns false both for an unregistered type and for an action that fails. The count
    // tells them apart: the first and third launches reached the action, the second did not.
    EXPECT_EQ(appels, 2);
}
