/*
 * Finds the template file to use for a document name and brings older formats to .xlsx or .docx.
 * TrouverModele gathers candidates from the user's and the installed template folders, then
 * prefers one in an older format, through a converted copy kept in the user's folder.
 * ConvertirAvecLibreOffice makes that copy when it is missing or out of date. If the conversion
 * fails, the modern file is given instead, with a message for the user.
 */
#include "UModeles.h"

#include "UCVFichiers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Formats converted once with LibreOffice before use: the older Office ones, and LibreOffice's
// own, in which a user who edits a template there may well save it.
bool EstAncienTableur(const QString& ext) {
    // The extension must already be in lower case, as the comparison is exact; TrouverModele
    // lowers it first.
    return ext == QLatin1String("xls") || ext == QLatin1String("xlt") ||
           ext == QLatin1String("ods") || ext == QLatin1String("ots");
}

bool EstAncienTexte(const QString& ext) {
    return ext == QLatin1String("doc") || ext == QLatin1String("dot") ||
           ext == QLatin1String("rtf") || ext == QLatin1String("odt") ||
           ext == QLatin1String("ott");
}

} // namespace

QString ProgrammeLibreOffice() {
    for (const char* nom : {"soffice", "libreoffice"}) {
        const QString p = QStandardPaths::findExecutable(QString::fromLatin1(nom));
        if (!p.isEmpty()) {
            return p;
        }
    }
    return {};
}

bool ConvertirAvecLibreOffice(const QString& source, const QString& format, const QString& cible) {
    const QString programme = ProgrammeLibreOffice();
    QTemporaryDir travail;
    // Without the program or a working folder nothing is started, and the target file is left
    // untouched.
    if (programme.isEmpty() || !travail.isValid()) {
        return false;
    }
    // The part before the colon is the output extension, the rest is LibreOffice's export filter.
    // Any format other than "xlsx" takes the word-processor filter.
    const QString filtre = format == QLatin1String("xlsx")
                               ? QStringLiteral("xlsx:Calc MS Excel 2007 XML")
                               : QStringLiteral("docx:MS Word 2007 XML");
    // A private profile, so a LibreOffice the user has open is neither used nor disturbed.
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programme,
            {QStringLiteral("-env:UserInstallation=") +
                 QUrl::fromLocalFile(travail.filePath(QStringLiteral("profil"))).toString(),
             QStringLiteral("--headless"), QStringLiteral("--norestore"),
             QStringLiteral("--convert-to"), filtre, QStringLiteral("--outdir"),
             travail.filePath(QStringLiteral("sortie")), source});
    // Waits up to three minutes and blocks the caller meanwhile. A program that fails to start
    // also ends here; one that hangs is killed, then given five seconds to go before its working
    // folder is deleted.
    if (!p.waitForFinished(180000) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        p.waitForFinished(5000);
        return false;
    }
    // LibreOffice names its output after the source: "plan.v2.ods" converted to xlsx is looked for
    // as "sortie/plan.v2.xlsx".
    const QString produit =
        travail.filePath(QStringLiteral("sortie/") + QFileInfo(source).completeBaseName() +
                         QLatin1Char('.') + format);
    // The exit code is not looked at; the presence of the output file is what shows that the
    // conversion worked.
    if (!QFileInfo(produit).isFile()) {
        return false;
    }
    // Copied out before returning, because the temporary folder is deleted with everything in it
    // when `travail` goes out of scope.
    return CopierFichier(produit, cible);
}

TModele TrouverModele(const QString& nomDocument) {
    QString nom = nomDocument;
    // Backslashes separate folders only on Windows, so they are turned into slashes for QFileInfo
    // to split the name anywhere. "Modeles\Plan.xls" then gives the base "Plan" and the extension
    // "xls".
    nom.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo demande(nom);
    const QString base = demande.completeBaseName();
    const QString extDemandee = demande.suffix().toLower();
    // The requested extension only chooses the family: "xls" and "ods" both lead to xlsx, and
    // anything that is not a spreadsheet leads to docx.
    const bool tableur = EstAncienTableur(extDemandee) || extDemandee == QLatin1String("xlsx");
    const QString format = tableur ? QStringLiteral("xlsx") : QStringLiteral("docx");

    // An older template kept by the user comes first, then a template of the data folder, then
    // the installed one.
    const QDir installes(DossierProgramme() + QStringLiteral("/modeles"));
    const QDir utilisateur(DossierDonnees() + QStringLiteral("/modeles"));
    QString moderneInstalle;
    QString moderneUtilisateur;
    QString ancien;
    // The user's folder comes first, and `ancien` keeps its first match, so the user's older
    // template wins over an installed one. The listing does not enter subfolders, so copies under
    // "convertis" are not taken for the user's own templates.
    for (const QDir& dossier : {utilisateur, installes}) {
        const bool installe = dossier == installes;
        for (const QFileInfo& f : dossier.entryInfoList(QDir::Files)) {
            if (f.completeBaseName().compare(base, Qt::CaseInsensitive) != 0) {
                continue;
            }
            const QString ext = f.suffix().toLower();
            QString& moderne = installe ? moderneInstalle : moderneUtilisateur;
            if (ext == format && moderne.isEmpty()) {
                moderne = f.absoluteFilePath();
            } else if (ancien.isEmpty() &&
                       (tableur ? EstAncienTableur(ext) : EstAncienTexte(ext))) {
                ancien = f.absoluteFilePath();
            }
        }
    }
    TModele resultat;
    // When no modern file was found, this is the path where the installed one would stand, so the
    // caller still has a name to show.
    resultat.fichier = !moderneUtilisateur.isEmpty() ? moderneUtilisateur
                       : !moderneInstalle.isEmpty()
                           ? moderneInstalle
                           : installes.filePath(base + QLatin1Char('.') + format);
    if (ancien.isEmpty()) {
        return resultat;
    }
    // Converted once: the copy is used until the older template changes.
    const QString converti =
        utilisateur.filePath(QStringLiteral("convertis/") + base + QLatin1Char('.') + format);
    const QFileInfo copie(converti);
    // A copy at least as recent as its source is reused, which spares a LibreOffice run. Editing
    // the older template makes its date later and brings a new conversion.
    if (copie.isFile() && copie.lastModified() >= QFileInfo(ancien).lastModified()) {
        resultat.fichier = converti;
        return resultat;
    }
    QDir().mkpath(copie.absolutePath());
    if (ConvertirAvecLibreOffice(ancien, format, converti)) {
        resultat.fichier = converti;
        return resultat;
    }
    // Reached only when the conversion failed: `fichier` still holds the modern choice made above,
    // not an outdated converted copy.
    resultat.message =
        (ProgrammeLibreOffice().isEmpty()
             ? QStringLiteral("Le modèle %1 est dans un ancien format : installez LibreOffice pour "
                              "qu'il soit converti, ou remplacez-le par un fichier .%2.")
             : QStringLiteral("Le modèle %1 n'a pas pu être converti au format .%2."))
            .arg(QDir::toNativeSeparators(ancien), format);
    // Added only if that file exists, so the message does not announce a template that cannot be
    // opened.
    if (QFileInfo(resultat.fichier).isFile()) {
        resultat.message += QStringLiteral("\nLe modèle %1 est utilisé.")
                                .arg(QDir::toNativeSeparators(resultat.fichier));
    }
    return resultat;
}

QString MessageModeleInutilisable(const QString& fichier, const QString& raison) {
    // Both values go in through a single arg call, so a "%2" inside the file's path is not taken
    // for a place marker.
    return QStringLiteral("Le modèle %1 ne peut pas être utilisé : %2.")
        .arg(QDir::toNativeSeparators(fichier), raison);
}
