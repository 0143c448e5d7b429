#include "UEcriturePdf.h"

#include "UCVCauses.h"

#include <QFileInfo>
#include <QPdfWriter>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The name beside the target, within the file system's limit of 255 bytes per name.
QString NomTravail(const QString& chemin) {
    const QFileInfo info(chemin);
    const QByteArray nom = QFile::encodeName(info.fileName());
    const QByteArray suffixe(".tmp");
    if (nom.size() + suffixe.size() <= 255) {
        return chemin + QLatin1String(suffixe);
    }
    int n = 255 - int(suffixe.size());
    while (n > 0 && (uchar(nom[n]) & 0xc0) == 0x80) {
        --n;
    }
    return chemin.left(chemin.size() - info.fileName().size()) +
           QFile::decodeName(nom.left(n) + suffixe);
}

// A write error of the file as the system's errno: Qt keeps only its own kind of error.
int ErrnoDe(const QFile& f, int errnoSysteme) {
    if (f.error() == QFileDevice::ResourceError) {
        return ENOSPC;
    }
    return errnoSysteme != 0 ? errnoSysteme : EIO;
}

} // namespace

qint64 TFichierVerifie::writeData(const char* donnees, qint64 longueur) {
    errno = 0;
    const qint64 ecrits = QFile::writeData(donnees, longueur);
    if (ecrits != longueur && !m_incomplet) {
        m_incomplet = true;
        m_errno = errno != 0 ? errno : EIO;
    }
    return ecrits;
}

TEcriturePdf::TEcriturePdf(const QString& chemin, const TMetaDonneesPdf& meta,
                           const QPageLayout& miseEnPage)
    : m_chemin(chemin), m_temp(NomTravail(chemin)), m_fichier(m_temp) {
    // Read as well: the dates of the finished document are matched in place before the rename.
    if (!m_fichier.open(QIODevice::ReadWrite | QIODevice::Truncate)) {
        Echec(errno);
        return;
    }
    m_writer = std::make_unique<QPdfWriter>(&m_fichier);
    PreparerEcrivainPdf(*m_writer, miseEnPage, meta);
}

TEcriturePdf::~TEcriturePdf() {
    m_writer.reset();
    if (m_fichier.isOpen()) {
        m_fichier.close();
    }
    // A document not written whole leaves nothing behind.
    if (!m_temp.isEmpty()) {
        QFile::remove(m_temp);
    }
}

void TEcriturePdf::Echec(int errnoSysteme) {
    const CauseEchec cause = CauseDeErrno(errnoSysteme);
    const QString detail = m_fichier.errorString();
    m_writer.reset();
    if (m_fichier.isOpen()) {
        m_fichier.close();
    }
    // Removed first: the room told is the room there is without the partial document.
    QFile::remove(m_temp);
    m_erreur = QStringLiteral("Le fichier « %1 » ne peut pas être écrit : %2.")
                   .arg(m_chemin, CauseFrancaise(cause, m_chemin, detail));
    m_erreurAnglaise =
        QStringLiteral("cannot write %1: %2").arg(m_chemin, CauseAnglaise(cause, m_chemin, detail));
}

bool TEcriturePdf::Terminer() {
    if (!m_writer) {
        return false;
    }
    m_writer.reset();
    errno = 0;
    const bool dates = m_fichier.error() == QFileDevice::NoError && !m_fichier.Incomplet() &&
                       AccorderDatesPdf(m_fichier);
    if (m_fichier.error() != QFileDevice::NoError || !m_fichier.flush() || m_fichier.Incomplet()) {
        Echec(m_fichier.Incomplet() ? m_fichier.ErrnoEcriture() : ErrnoDe(m_fichier, errno));
        return false;
    }
    if (!dates) {
        Echec(EIO);
        return false;
    }
    if (::fsync(m_fichier.handle()) != 0) {
        Echec(errno);
        return false;
    }
    m_fichier.close();
    if (m_fichier.error() != QFileDevice::NoError) {
        Echec(ErrnoDe(m_fichier, errno));
        return false;
    }
    if (std::rename(QFile::encodeName(m_temp).constData(),
                    QFile::encodeName(m_chemin).constData()) != 0) {
        Echec(errno);
        return false;
    }
    const int dossier =
        ::open(QFile::encodeName(QFileInfo(m_chemin).absolutePath()).constData(), O_RDONLY);
    if (dossier >= 0) {
        ::fsync(dossier);
        ::close(dossier);
    }
    m_temp.clear();
    return true;
}
