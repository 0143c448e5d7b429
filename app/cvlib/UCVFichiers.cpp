/*
 * Decides which folders the program reads from and writes to, and reads or copies files in blocks.
 * A non-empty QORDA_HOME takes precedence for the writable folders; otherwise the choice depends
 * on the program folder, either recorded by DefinirDossierProgramme or worked out from the
 * executable. Folder paths are made absolute and normalised before they are returned, so they can
 * be compared as text.
 */
#include "UCVFichiers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace {

QString& dossierProgrammeEnregistre() {
    static QString dossier;
    return dossier;
}

QString SansSeparateurFinal(const QString& dossier) {
    // Relative paths are taken from the current directory and ".." is folded:
    // "/opt/q/bin/../share/qorda" becomes "/opt/q/share/qorda".
    return QDir::cleanPath(QDir(dossier).absolutePath());
}

QString Cree(const QString& dossier) {
    // Creates missing parents too and leaves an existing folder alone, so this can run at every
    // call.
    QDir().mkpath(dossier);
    return SansSeparateurFinal(dossier);
}

QString QordaHome() {
    return qEnvironmentVariable("QORDA_HOME");
}

#ifndef QORDA_DONNEES_INSTALLEES
#define QORDA_DONNEES_INSTALLEES "../share/qorda"
#endif

QString DossierExecutable() {
    // Qt knows the executable's folder only once the application object exists; before that the
    // current directory stands in.
    if (QCoreApplication::instance() != nullptr) {
        return SansSeparateurFinal(QCoreApplication::applicationDirPath());
    }
    return SansSeparateurFinal(QDir::currentPath());
}

QString DossierPartage(const QString& dossierExecutable) {
    // The macro must be a string literal, since it is joined to "/" at compile time.
    return SansSeparateurFinal(dossierExecutable + QStringLiteral("/" QORDA_DONNEES_INSTALLEES));
}

} // namespace

QString DossierProgramme() {
    const QString& enregistre = dossierProgrammeEnregistre();
    if (!enregistre.isEmpty()) {
        return enregistre;
    }
    return DossierInstallation(DossierExecutable());
}

void DefinirDossierProgramme(const QString& dossier) {
    // An empty folder clears the record, and DossierProgramme works the folder out again.
    dossierProgrammeEnregistre() = dossier.isEmpty() ? QString() : SansSeparateurFinal(dossier);
}

QString DossierInstallation(const QString& dossierExecutable) {
    if (QFileInfo::exists(dossierExecutable + QStringLiteral("/fc.new"))) {
        return SansSeparateurFinal(dossierExecutable);
    }
    return DossierPartage(dossierExecutable);
}

QString DossierDonnees() {
    const QString home = QordaHome();
    if (!home.isEmpty()) {
        return Cree(home);
    }
    // An installed data folder belongs to the system: even root writes to the user's folder.
    const QFileInfo programme(DossierProgramme());
    if (programme.isDir() && programme.isWritable() &&
        programme.absoluteFilePath() != DossierPartage(DossierExecutable())) {
        return SansSeparateurFinal(programme.absoluteFilePath());
    }
    return Cree(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                QStringLiteral("/Qorda"));
}

QString DossierWindows() {
    const QString home = QordaHome();
    if (!home.isEmpty()) {
        return Cree(home + QStringLiteral("/config"));
    }
    return Cree(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                QStringLiteral("/Corvanta"));
}

QByteArray LireAuPlus(QIODevice& source, qint64 maximum) {
    constexpr qint64 kBloc = 1 << 16;
    QByteArray lu;
    while (lu.size() <= maximum) {
        // Asks for one byte past the bound at most, which is how the caller learns there is more.
        // With a maximum of 100000 the reads ask for 65536 then 34465 bytes, 100001 in all, and
        // the loop stops.
        const QByteArray bloc = source.read(std::min(kBloc, maximum + 1 - lu.size()));
        if (bloc.isEmpty()) {
            break;
        }
        lu += bloc;
    }
    return lu;
}

void OterAttributs(const QString& fichier) {
    const QFileInfo info(fichier);
    if (!info.exists() || info.isDir()) {
        return;
    }
    const QFileDevice::Permissions droits = QFile::permissions(fichier);
    if (!(droits & QFileDevice::WriteOwner)) {
        QFile::setPermissions(fichier, droits | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    }
}

bool CopierFichier(const QString& source, const QString& cible) {
    // QSaveFile refuses to open over an existing file that is not writable, so the read-only mark
    // has to go first.
    OterAttributs(cible);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        return false;
    }
    QSaveFile out(cible);
    if (!out.open(QIODevice::WriteOnly)) {
        return false;
    }
    constexpr qint64 kBloc = 1 << 16;
    while (!in.atEnd()) {
        const QByteArray bloc = in.read(kBloc);
        if (bloc.isEmpty()) { // not at the end yet: a read error
            out.cancelWriting();
            break;
        }
        if (out.write(bloc) != bloc.size()) {
            out.cancelWriting();
            break;
        }
    }
    // After cancelWriting, commit drops the temporary file and returns false, so both error paths
    // end here. An empty source never enters the loop and gives an empty target.
    return out.commit();
}
