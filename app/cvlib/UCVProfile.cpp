/*
 * Loads a key=value text file into a list of lines, answers look-ups and edits on that list, and
 * writes the list back whole. The list is the working copy: look-ups and changes find their line
 * through Indice, and the disk is touched only by the constructor and by Enregistrer, which the
 * destructor also calls. Lines without "=" stay in the list and are written back as they were.
 */
#include "UCVProfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

const QString kFinLigne = QStringLiteral("\r\n");

// A line without "=" gives an empty key, which Indice cannot match because it refuses an empty
// search.
QString CleDe(const QString& ligne) {
    const qsizetype egal = ligne.indexOf(QLatin1Char('='));
    return egal < 0 ? QString() : ligne.left(egal).trimmed();
}

} // namespace

TCVProfile::TCVProfile(const QString& fichier) : m_fichier(fichier) {
    if (fichier.isEmpty()) {
        return;
    }
    QFile file(fichier);
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    const QByteArray octets = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texte = utf8.decode(octets);
    // One invalid sequence makes the whole file be decoded again as Latin-1, in which any byte is
    // valid.
    if (utf8.hasError()) {
        texte = QString::fromLatin1(octets);
    }
    // A byte order mark left in place would become part of the first key, which would then not be
    // found.
    if (texte.startsWith(QChar(0xFEFF))) {
        texte.remove(0, 1);
    }
    texte.replace(kFinLigne, QStringLiteral("\n"));
    m_lignes = texte.split(QLatin1Char('\n'));
    // The text ends with a line end, which leaves one empty element.
    if (!m_lignes.isEmpty() && m_lignes.last().isEmpty()) {
        m_lignes.removeLast();
    }
}

TCVProfile::~TCVProfile() {
    Enregistrer();
}

qsizetype TCVProfile::Indice(const QString& cle) const {
    const QString cherchee = cle.trimmed();
    if (cherchee.isEmpty()) {
        return -1;
    }
    for (qsizetype i = 0; i < m_lignes.size(); ++i) {
        if (CleDe(m_lignes.at(i)).compare(cherchee, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

QString TCVProfile::Lire(const QString& cle) const {
    const qsizetype i = Indice(cle);
    if (i < 0) {
        return {};
    }
    const QString& ligne = m_lignes.at(i);
    // Only the first "=" separates key and value: "A=b=c" gives "b=c".
    QString valeur = ligne.mid(ligne.indexOf(QLatin1Char('=')) + 1).trimmed();
    valeur.replace(QLatin1Char('$'), kFinLigne);
    return valeur;
}

void TCVProfile::Ecrire(const QString& cle, const QString& valeur) {
    const QString nom = cle.trimmed();
    if (nom.isEmpty()) {
        return;
    }
    if (valeur.isEmpty()) {
        // Every line of the key goes, so that no older duplicate shows through afterwards.
        for (qsizetype i = Indice(nom); i >= 0; i = Indice(nom)) {
            m_lignes.removeAt(i);
        }
        return;
    }
    // Lone CR or LF (Qt's widgets give LF) would split the line just as CR LF would.
    QString stockee = valeur;
    // The pair must go first: otherwise "a", CR LF, "b" would be stored as "a$$b" and read back
    // with two line breaks.
    stockee.replace(kFinLigne, QStringLiteral("$"));
    stockee.replace(QLatin1Char('\r'), QLatin1Char('$'));
    stockee.replace(QLatin1Char('\n'), QLatin1Char('$'));
    const QString ligne = nom + QLatin1Char('=') + stockee;
    const qsizetype i = Indice(nom);
    if (i >= 0) {
        // Only the first line of the key is rewritten; a later duplicate stays in the list, hidden
        // because Indice stops at the first match.
        m_lignes[i] = ligne;
    } else {
        m_lignes.append(ligne);
    }
}

bool TCVProfile::Enregistrer() const {
    if (m_fichier.isEmpty()) {
        return false;
    }
    if (m_lignes.isEmpty() && !QFileInfo::exists(m_fichier)) {
        return true; // nothing to keep: no file is created
    }
    QSaveFile file(m_fichier);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    QString texte;
    for (const QString& ligne : m_lignes) {
        texte += ligne + kFinLigne;
    }
    const QByteArray octets = texte.toUtf8();
    if (file.write(octets) != octets.size()) {
        // QSaveFile writes to a temporary file until commit, so giving up here leaves the old
        // profile as it was.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
