#include "UCVFichiers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

QString& dossierProgrammeEnregistre() {
    static QString dossier;
    return dossier;
}

QString SansSeparateurFinal(const QString& dossier) {
    return QDir::cleanPath(QDir(dossier).absolutePath());
}

QString Cree(const QString& dossier) {
    QDir().mkpath(dossier);
    return SansSeparateurFinal(dossier);
}

QString QordaHome() {
    return qEnvironmentVariable("QORDA_HOME");
}

} // namespace

QString DossierProgramme() {
    const QString& enregistre = dossierProgrammeEnregistre();
    if (!enregistre.isEmpty()) {
        return enregistre;
    }
    if (QCoreApplication::instance() != nullptr) {
        return SansSeparateurFinal(QCoreApplication::applicationDirPath());
    }
    return SansSeparateurFinal(QDir::currentPath());
}

void DefinirDossierProgramme(const QString& dossier) {
    dossierProgrammeEnregistre() = dossier.isEmpty() ? QString() : SansSeparateurFinal(dossier);
}

QString DossierDonnees() {
    const QString home = QordaHome();
    if (!home.isEmpty()) {
        return Cree(home);
    }
    const QFileInfo programme(DossierProgramme());
    if (programme.isDir() && programme.isWritable()) {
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
    return out.commit();
}
