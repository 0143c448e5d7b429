// apercu_journee FOLDER [DAY]: a demo year of 2009 in FOLDER, an organisation identity in French
// and Arabic, and the day's documents (types 1 to 5 and 7) written there as typeN.pdf, to be
// looked at page by page.

#include "UCVFichiers.h"
#include "UContextesDocument.h"
#include "UDB.h"
#include "UDemo.h"
#include "UIdentiteOrganisme.h"
#include "UListeDenrees.h"
#include "journee/UDocumentsJournee.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: apercu_journee FOLDER [dd/mm/yyyy]\n");
        return 2;
    }
    // An absolute path keeps QORDA_HOME and the output paths valid whatever the current folder
    // becomes.
    const QString dossier = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(dossier);
    // The settings of this run stay in the folder.
    qputenv("QORDA_HOME", dossier.toLocal8Bit());
    // Built after QORDA_HOME is set, so that code run from here on sees the folder.
    QApplication app(argc, argv);
    const QDate jour =
        argc > 2 ? QDate::fromString(QString::fromLocal8Bit(argv[2]), QStringLiteral("dd/MM/yyyy"))
                 : QDate(2009, 3, 16);
    const QString chemin = dossier + QStringLiteral("/DOS1_2009.MDB");
    // A file left by an earlier run is removed first, so each run starts from a new demo year.
    QFile::remove(chemin);
    ParametresDemo p;
    p.annee = 2009;
    const QString erreur =
        CreerDossierDemo(chemin, p, DossierProgramme() + QStringLiteral("/fc.new"));
    if (!erreur.isEmpty()) {
        std::fprintf(stderr, "demo: %s\n", qPrintable(erreur));
        return 1;
    }
    TIdentiteOrganisme id;
    id.ministere = {QStringLiteral("MEN"), QStringLiteral("MEN")};
    id.sigleTutelle = QStringLiteral("MEN");
    id.nomTutelle = {QStringLiteral("MINISTERE DE L'EDUCATION NATIONALE"),
                     QStringLiteral("وزارة التربية الوطنية")};
    id.direction = {QStringLiteral("DIRECTION DE L'EDUCATION DE LA WILAYA D'ORAN"),
                    QStringLiteral("مديرية التربية لولاية وهران")};
    id.etablissement = {QStringLiteral("LYCEE IBN KHALDOUN"), QStringLiteral("ثانوية ابن خلدون")};
    id.wilaya = {QStringLiteral("ORAN"), QStringLiteral("وهران")};
    id.ville = QStringLiteral("ES SENIA");
    // Saved before any document is run, since the identity is not handed to the documents as an
    // argument.
    EnregistrerIdentiteOrganisme(id);

    Tfdb module;
    module.Connecter(chemin);
    module.LoadOptions();
    module.CreerListeCategories();
    // The list is tied to no sheet, hence the null pointer, and is shared by all the document
    // contexts below.
    TListeDenrees liste(nullptr, jour);
    TCatalogueDocuments catalogue;
    EnregistrerDocumentsJournee(catalogue);
    int echecs = 0;
    using T = TTypeDocument;
    for (TTypeDocument type : {T::Stock, T::FeuilleMouvementsA4, T::FeuilleMouvementsA3,
                               T::FeuilleGlobaleA4, T::FeuilleGlobaleA3, T::FeuilleCredence}) {
        const int numero = Numero(type);
        const QString pdf = dossier + QStringLiteral("/type%1.pdf").arg(numero);
        // Each document gets its own context, so that its page count and error text belong to it
        // alone.
        TContexteFichier ctx(liste, pdf);
        TParametresEdition parametres;
        parametres.type = type;
        // The documents are dated the day after the one they cover: 17 March 2009 for the default
        // day.
        parametres.fait_le = jour.addDays(1);
        const bool ok = catalogue.Lancer(type, parametres, ctx);
        std::printf("type %d: %s, %d pages %s\n", numero, ok ? "written" : "FAILED",
                    ctx.NombrePages(), qPrintable(ctx.Erreur()));
        // A failed document does not stop the others; one failure is enough for exit status 1,
        // while 2 means a missing argument.
        echecs += ok ? 0 : 1;
    }
    return echecs == 0 ? 0 : 1;
}
