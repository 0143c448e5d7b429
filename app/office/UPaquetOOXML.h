#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

namespace pugi {
class xml_document;
}

// `texte` without the characters XML 1.0 cannot hold (control characters other than tab and line
// ends, U+FFFE, U+FFFF): a file holding them is refused or repaired by office suites.
QString TexteXml(const QString& texte);

// An Office Open XML file held in memory: every part of the zip as bytes, with the XML parts
// that were changed kept parsed until the file is written again. Parts nobody touches are written
// back byte for byte.
class TPaquetOOXML {
public:
    TPaquetOOXML();
    ~TPaquetOOXML();
    TPaquetOOXML(const TPaquetOOXML&) = delete;
    TPaquetOOXML& operator=(const TPaquetOOXML&) = delete;

    // Bounds of what is read: a template is a few kilobytes, so anything near these is not one.
    static constexpr qint64 kTailleMaxFichier = qint64(16) << 20;
    static constexpr qint64 kTailleMaxPartie = qint64(16) << 20;
    static constexpr qint64 kTailleMaxTotale = qint64(64) << 20;
    static constexpr int kPartiesMax = 2000;

    // Reads the whole zip; false (and nothing held) when the file is missing, is not a zip, is
    // cut short or damaged, or goes past the bounds above; Erreur() then says why.
    bool Charger(const QString& fichier);
    // Why the last Charger failed, in French, without the file's name ("la partie « … » …").
    const QString& Erreur() const { return m_erreur; }
    // Writes every part to `fichier` through a temporary file renamed when complete.
    bool Enregistrer(const QString& fichier);
    // The system's errno of the last Enregistrer that failed (a full disk...), 0 when unknown.
    int ErrnoEcriture() const { return m_errnoEcriture; }
    bool EstCharge() const { return !m_ordre.isEmpty(); }
    void Vider();

    bool ContientPartie(const QString& nom) const;
    // The parsed part, parsed on first use and written back when the file is saved; null when
    // the part is missing or is not well-formed XML.
    pugi::xml_document* Xml(const QString& nom);
    // Adds a new part (and its content type override when given).
    void AjouterPartie(const QString& nom, const QByteArray& contenu,
                       const QString& typeContenu = QString());

    // Removes a part, its content type override and the relationships of `source` that point
    // at it.
    void RetirerPartie(const QString& nom, const QString& source);

    // The target of a relationship of `source` ("xl/workbook.xml") with id `rid`, as a part name.
    QString CibleRelation(const QString& source, const QString& rid);

    // docProps/core.xml's title (created when the file has no core properties).
    void DefinirTitre(const QString& titre);
    QString Titre();

private:
    int m_errnoEcriture = 0;
    QByteArray Octets(const QString& nom);

    bool Echec(const QString& pourquoi);

    QString m_erreur;
    QStringList m_ordre;
    std::map<QString, QByteArray> m_octets;
    std::map<QString, std::unique_ptr<pugi::xml_document>> m_xml;
};
