#pragma once

#include <QString>
#include <QStringList>

// The profile: a small key=value text file of per-installation settings ("DATABASENAME",
// "LAST_USERNAME", "PRINTER01".."PRINTER20"). Lines end with CR LF; a line break inside a value
// is stored as "$". Keys compare without regard to case; the first line with a key counts.
// The file is written in UTF-8; an older file that is not valid UTF-8 is read as Latin-1.
class TCVProfile {
public:
    // Reads the file when it exists; a read failure leaves the profile empty.
    explicit TCVProfile(const QString& fichier);
    // Saves (Enregistrer).
    ~TCVProfile();
    TCVProfile(const TCVProfile&) = delete;
    TCVProfile& operator=(const TCVProfile&) = delete;

    // The value of `cle`, trimmed, each "$" turned into CR LF; empty when absent.
    QString Lire(const QString& cle) const;
    // Stores `valeur` under `cle` (line breaks become "$"); an empty value removes the key.
    void Ecrire(const QString& cle, const QString& valeur);
    // Writes the lines when there is at least one or the file already exists. The file is
    // replaced only once the new content is completely written. False when it could not be
    // written (or the profile has no file).
    bool Enregistrer() const;

    const QString& Fichier() const { return m_fichier; }
    const QStringList& Lignes() const { return m_lignes; }

    // The file's name in the data folder.
    static QString NomFichier() { return QStringLiteral("Profile.txt"); }

private:
    qsizetype Indice(const QString& cle) const;

    QString m_fichier;
    QStringList m_lignes;
};
