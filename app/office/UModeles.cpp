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

bool EstAncienTableur(const QString& ext) {
    return ext == QLatin1String("xls") || ext == QLatin1String("xlt");
}

bool EstAncienTexte(const QString& ext) {
    return ext == QLatin1String("doc") || ext == QLatin1String("dot") ||
           ext == QLatin1String("rtf");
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
    if (programme.isEmpty() || !travail.isValid()) {
        return false;
    }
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
    if (!p.waitForFinished(180000) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        p.waitForFinished(5000);
        return false;
    }
    const QString produit =
        travail.filePath(QStringLiteral("sortie/") + QFileInfo(source).completeBaseName() +
                         QLatin1Char('.') + format);
    if (!QFileInfo(produit).isFile()) {
        return false;
    }
    return CopierFichier(produit, cible);
}

TModele TrouverModele(const QString& nomDocument) {
    QString nom = nomDocument;
    nom.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo demande(nom);
    const QString base = demande.completeBaseName();
    const QString extDemandee = demande.suffix().toLower();
    const bool tableur = EstAncienTableur(extDemandee) || extDemandee == QLatin1String("xlsx");
    const QString format = tableur ? QStringLiteral("xlsx") : QStringLiteral("docx");

    const QDir dossier(DossierProgramme() + QStringLiteral("/modeles"));
    QString moderne;
    QString ancien;
    for (const QFileInfo& f : dossier.entryInfoList(QDir::Files)) {
        if (f.completeBaseName().compare(base, Qt::CaseInsensitive) != 0) {
            continue;
        }
        const QString ext = f.suffix().toLower();
        if (ext == format) {
            moderne = f.absoluteFilePath();
        } else if (tableur ? EstAncienTableur(ext) : EstAncienTexte(ext)) {
            ancien = f.absoluteFilePath();
        }
    }
    TModele resultat;
    resultat.fichier =
        moderne.isEmpty() ? dossier.filePath(base + QLatin1Char('.') + format) : moderne;
    if (ancien.isEmpty()) {
        return resultat;
    }
    // The user's own older template wins over the installed one, converted once.
    const QString converti =
        DossierDonnees() + QStringLiteral("/modeles/") + base + QLatin1Char('.') + format;
    const QFileInfo infoConverti(converti);
    if (infoConverti.isFile() && infoConverti.lastModified() >= QFileInfo(ancien).lastModified()) {
        resultat.fichier = converti;
        return resultat;
    }
    QDir().mkpath(QFileInfo(converti).absolutePath());
    if (ConvertirAvecLibreOffice(ancien, format, converti)) {
        resultat.fichier = converti;
        return resultat;
    }
    resultat.message =
        (ProgrammeLibreOffice().isEmpty()
             ? QStringLiteral("Le modèle %1 est dans un ancien format : installez LibreOffice pour "
                              "qu'il soit converti, ou remplacez-le par un fichier .%2.")
             : QStringLiteral("Le modèle %1 n'a pas pu être converti au format .%2."))
            .arg(QDir::toNativeSeparators(ancien), format);
    if (!moderne.isEmpty()) {
        resultat.message += QStringLiteral("\nLe modèle livré avec le programme est utilisé.");
    }
    return resultat;
}
