/*
 * Loads an Office zip into memory, lets callers read and change its parts, and writes the whole
 * set back as a new zip. Charger fills m_octets with the bytes of the parts and m_ordre with their
 * names in zip order. Xml parses a part on demand into m_xml, and from then on that tree takes
 * precedence: Enregistrer serialises it over the bytes before writing. Adding or removing a part
 * keeps these three members in step and edits [Content_Types].xml through Xml as well. Charger
 * normally comes first, because Enregistrer returns false while m_ordre is empty.
 */
#include "UPaquetOOXML.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <QTemporaryFile>
#include <cerrno>
#include <unistd.h>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

#include <pugixml.hpp>

#include <sstream>

namespace {

const char* const kCoreProps = "docProps/core.xml";

// The XML writer keeps the declaration of the part and adds no indentation: Office parts are
// whitespace-sensitive in text runs.
QByteArray Serialiser(const pugi::xml_document& doc) {
    std::ostringstream out;
    // Without format_no_declaration pugixml would write a declaration of its own, and Enregistrer,
    // which puts one in front of this text, would produce two.
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return QByteArray::fromStdString(out.str());
}

QString DossierDe(const QString& partie) {
    const int i = partie.lastIndexOf(QLatin1Char('/'));
    return i < 0 ? QString() : partie.left(i + 1);
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". A name without a slash has lastIndexOf -1,
// so left(0) is empty and the result starts at "_rels/"; an empty name gives "_rels/.rels", the
// relationships of the package itself.
QString NomRelations(const QString& partie) {
    const int i = partie.lastIndexOf(QLatin1Char('/'));
    return partie.left(i + 1) + QStringLiteral("_rels/") + partie.mid(i + 1) +
           QStringLiteral(".rels");
}

} // namespace

QString TexteXml(const QString& texte) {
    QString propre;
    propre.reserve(texte.size());
    for (const QChar c : texte) {
        const char16_t u = c.unicode();
        // The test runs on UTF-16 units, so a character outside the basic plane passes through as
        // its two surrogates.
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF) {
            continue;
        }
        propre += c;
    }
    return propre;
}

TPaquetOOXML::TPaquetOOXML() = default;
// Defined here and not in the header, where pugi::xml_document is only declared: destroying the
// unique_ptr values of m_xml needs the complete type.
TPaquetOOXML::~TPaquetOOXML() = default;

// Frees the parsed trees, so pointers obtained from Xml are dead afterwards. m_erreur is left
// alone.
void TPaquetOOXML::Vider() {
    m_ordre.clear();
    m_octets.clear();
    m_xml.clear();
}

// Returns false so that callers can write "return Echec(...)"; emptying the package first means a
// load that stops halfway leaves no parts behind.
bool TPaquetOOXML::Echec(const QString& pourquoi) {
    Vider();
    m_erreur = pourquoi;
    return false;
}

bool TPaquetOOXML::Charger(const QString& fichier) {
    Vider();
    m_erreur.clear();
    const QFileInfo info(fichier);
    if (!info.isFile()) {
        return Echec(QStringLiteral("le fichier n'existe pas"));
    }
    if (info.size() > kTailleMaxFichier) {
        return Echec(QStringLiteral("le fichier fait plus de %1 Mo").arg(kTailleMaxFichier >> 20));
    }
    QuaZip zip(fichier);
    if (!zip.open(QuaZip::mdUnzip)) {
        return Echec(
            QStringLiteral("il est incomplet, endommagé, ou ce n'est pas un fichier Office (zip)"));
    }
    if (zip.getEntriesCount() > kPartiesMax) {
        return Echec(QStringLiteral("il a plus de %1 parties").arg(kPartiesMax));
    }
    qint64 total = 0;
    bool encore = zip.goToFirstFile();
    for (; encore; encore = zip.goToNextFile()) {
        const QString nom = zip.getCurrentFileName();
        // Folder entries hold no data and are not recorded, so they are not written back by
        // Enregistrer.
        if (nom.endsWith(QLatin1Char('/'))) {
            continue;
        }
        const QString partie = QStringLiteral("la partie « %1 »").arg(nom);
        QuaZipFileInfo64 details;
        if (!zip.getCurrentFileInfo(&details)) {
            return Echec(partie + QStringLiteral(" est illisible"));
        }
        auto tropGrande = [&]() {
            return Echec(partie + QStringLiteral(" fait plus de %1 Mo une fois décompressée")
                                      .arg(kTailleMaxPartie >> 20));
        };
        auto tropGrandTotal = [&]() {
            return Echec(QStringLiteral("ses parties font plus de %1 Mo une fois décompressées")
                             .arg(kTailleMaxTotale >> 20));
        };
        if (details.uncompressedSize > quint64(kTailleMaxPartie)) {
            return tropGrande();
        }
        // The previous test has limited this size to 16 MB and total is at most 64 MB here, so
        // neither the cast nor the sum can overflow.
        if (total + qint64(details.uncompressedSize) > kTailleMaxTotale) {
            return tropGrandTotal();
        }
        QuaZipFile entree(&zip);
        if (!entree.open(QIODevice::ReadOnly)) {
            return Echec(partie + QStringLiteral(" est illisible"));
        }
        // The sizes in the directory may lie: the bounds hold on what is really inflated.
        QByteArray octets;
        char bloc[65536];
        for (;;) {
            const qint64 lu = entree.read(bloc, sizeof bloc);
            if (lu < 0) {
                return Echec(partie + QStringLiteral(" est endommagée"));
            }
            if (lu == 0) {
                break;
            }
            // Tested before the append, so the buffer never grows past the limit, whatever size
            // the zip announces.
            if (octets.size() + lu > kTailleMaxPartie) {
                return tropGrande();
            }
            total += lu;
            if (total > kTailleMaxTotale) {
                return tropGrandTotal();
            }
            octets.append(bloc, qsizetype(lu));
        }
        entree.close();
        // The checksum is verified when an entry read to its end is closed, so the error has to be
        // looked at after close(). The length is also compared with the one in the directory.
        if (entree.getZipError() != UNZ_OK || quint64(octets.size()) != details.uncompressedSize) {
            return Echec(partie + QStringLiteral(" est incomplète ou endommagée"));
        }
        // A second entry of the same name would replace the first one's bytes in the map while
        // m_ordre listed the name twice.
        if (m_octets.count(nom) != 0) {
            return Echec(partie + QStringLiteral(" y est deux fois"));
        }
        m_octets[nom] = std::move(octets);
        m_ordre << nom;
    }
    // goToNextFile returns false at the end of the list as well as on an error; the zip error
    // tells the two apart.
    if (zip.getZipError() != UNZ_OK) {
        return Echec(QStringLiteral("il est incomplet ou endommagé"));
    }
    if (!ContientPartie(QStringLiteral("[Content_Types].xml"))) {
        return Echec(QStringLiteral("la partie « [Content_Types].xml » manque"));
    }
    return true;
}

bool TPaquetOOXML::Enregistrer(const QString& fichier) {
    if (!EstCharge()) {
        return false;
    }
    // Trees are written over the bytes even if the caller only read them, since m_xml does not
    // record changes. They stay in m_xml, so pointers from Xml remain usable and the package can
    // be saved again.
    for (auto& [nom, doc] : m_xml) {
        if (doc) {
            QByteArray xml = Serialiser(*doc);
            m_octets[nom] = QByteArrayLiteral(
                                "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") +
                            xml;
        }
    }
    m_errnoEcriture = 0;
    const auto echec = [this] {
        // Reads errno at the moment of failure, so it must be called before anything else that
        // could change it. A library failure that left errno at 0 is reported as EIO.
        m_errnoEcriture = errno != 0 ? errno : EIO;
        return false;
    };
    // Clears what an earlier, unrelated call may have left, which echec would otherwise report as
    // the cause.
    errno = 0;
    QDir().mkpath(QFileInfo(fichier).absolutePath());
    // Created in the destination folder so that the final rename stays within one file system.
    QTemporaryFile temp(QFileInfo(fichier).absolutePath() + QStringLiteral("/.ooxml-XXXXXX"));
    if (!temp.open()) {
        return echec();
    }
    const QString chemin = temp.fileName();
    // Closing keeps the file and its unique name; QuaZip then opens it again by path.
    temp.close();
    {
        QuaZip zip(chemin);
        if (!zip.open(QuaZip::mdCreate)) {
            return echec();
        }
        // The content types come first, as office suites expect.
        QStringList ordre = m_ordre;
        // Works on a copy: m_ordre keeps the order read from the original zip.
        ordre.removeAll(QStringLiteral("[Content_Types].xml"));
        ordre.prepend(QStringLiteral("[Content_Types].xml"));
        for (const QString& nom : ordre) {
            QuaZipFile entree(&zip);
            QuaZipNewInfo info(nom);
            info.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                QFileDevice::ReadGroup | QFileDevice::ReadOther);
            if (!entree.open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED,
                             Z_DEFAULT_COMPRESSION)) {
                return echec();
            }
            const QByteArray& octets = m_octets[nom];
            if (entree.write(octets) != octets.size()) {
                return echec();
            }
            // Closing the entry writes out the compressed data still buffered, so a full disk may
            // show up here and not in write().
            entree.close();
            if (entree.getZipError() != ZIP_OK) {
                return echec();
            }
        }
        // Writes the zip's central directory, without which the file cannot be read; the error is
        // therefore checked once more.
        zip.close();
        if (zip.getZipError() != ZIP_OK) {
            return echec();
        }
    }
    // Flushed to the disk before the rename, so that the name never shows a partial file.
    {
        QFile f(chemin);
        // ReadWrite leaves the contents in place, whereas WriteOnly alone would truncate the
        // finished zip.
        if (!f.open(QIODevice::ReadWrite) || ::fsync(f.handle()) != 0) {
            return echec();
        }
    }
    QFile::remove(fichier);
    if (!QFile::rename(chemin, fichier)) {
        // The errno of the rename is saved first, because removing the temporary file could change
        // it.
        const bool r = echec();
        QFile::remove(chemin);
        return r;
    }
    // On the earlier failures the destructor of temp deletes the unfinished file; once renamed,
    // there is nothing left for it to remove.
    temp.setAutoRemove(false);
    // The temporary file was private; the document is an ordinary file of the user's.
    QFile::setPermissions(fichier, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return true;
}

bool TPaquetOOXML::ContientPartie(const QString& nom) const {
    return m_octets.count(nom) > 0;
}

QByteArray TPaquetOOXML::Octets(const QString& nom) {
    auto it = m_octets.find(nom);
    return it == m_octets.end() ? QByteArray() : it->second;
}

// The pointer belongs to m_xml and stays valid until the part is replaced by AjouterPartie,
// removed by RetirerPartie, or the package is emptied. A part that fails to parse is not cached,
// so its bytes are kept as they were.
pugi::xml_document* TPaquetOOXML::Xml(const QString& nom) {
    auto trouve = m_xml.find(nom);
    if (trouve != m_xml.end()) {
        return trouve->second.get();
    }
    if (!ContientPartie(nom)) {
        return nullptr;
    }
    auto doc = std::make_unique<pugi::xml_document>();
    const QByteArray octets = Octets(nom);
    // parse_ws_pcdata_single keeps white space that is the sole content of an element: a text run
    // holding one space would otherwise come back empty. Indentation between elements is still
    // dropped.
    const auto resultat = doc->load_buffer(octets.constData(), size_t(octets.size()),
                                           pugi::parse_default | pugi::parse_declaration |
                                               pugi::parse_ws_pcdata_single,
                                           pugi::encoding_utf8);
    if (!resultat) {
        return nullptr;
    }
    // The declaration is written again by Enregistrer.
    if (doc->first_child().type() == pugi::node_declaration) {
        doc->remove_child(doc->first_child());
    }
    pugi::xml_document* brut = doc.get();
    m_xml[nom] = std::move(doc);
    return brut;
}

// Only the relationships of `source` are searched; a link to the part from elsewhere stays.
void TPaquetOOXML::RetirerPartie(const QString& nom, const QString& source) {
    if (!ContientPartie(nom)) {
        return;
    }
    m_ordre.removeAll(nom);
    m_octets.erase(nom);
    m_xml.erase(nom);
    if (pugi::xml_document* types = Xml(QStringLiteral("[Content_Types].xml"))) {
        pugi::xml_node racine = types->document_element();
        // Part names in [Content_Types].xml start with a slash, unlike the keys of m_octets:
        // "xl/a.xml" is looked up as "/xl/a.xml".
        const QByteArray partie = (QLatin1Char('/') + nom).toUtf8();
        while (pugi::xml_node o =
                   racine.find_child_by_attribute("Override", "PartName", partie.constData())) {
            racine.remove_child(o);
        }
    }
    const QFileInfo s(source);
    // QFileInfo gives "." as the path of a name without a folder, which must become an empty
    // prefix to match the names in the zip.
    const QString rels = (s.path() == QLatin1String(".") ? QString() : s.path() + u'/') +
                         QStringLiteral("_rels/") + s.fileName() + QStringLiteral(".rels");
    if (pugi::xml_document* liens = Xml(rels)) {
        pugi::xml_node racine = liens->document_element();
        for (pugi::xml_node r = racine.first_child(); r;) {
            // The next node is taken before the removal, since a removed node can no longer be
            // used to move on.
            pugi::xml_node suivant = r.next_sibling();
            // Comparing resolved targets and not the raw attribute makes "worksheets/sheet2.xml"
            // and "/xl/worksheets/sheet2.xml" both match the part "xl/worksheets/sheet2.xml".
            if (CibleRelation(source, QString::fromUtf8(r.attribute("Id").value())) == nom) {
                racine.remove_child(r);
            }
            r = suivant;
        }
    }
}

void TPaquetOOXML::AjouterPartie(const QString& nom, const QByteArray& contenu,
                                 const QString& typeContenu) {
    // A part that already exists is replaced and keeps its place; listing it again would write it
    // twice.
    if (!ContientPartie(nom)) {
        m_ordre << nom;
    }
    m_octets[nom] = contenu;
    // An old tree left here would be serialised over the new contents at the next save.
    m_xml.erase(nom);
    if (typeContenu.isEmpty()) {
        return;
    }
    if (pugi::xml_document* types = Xml(QStringLiteral("[Content_Types].xml"))) {
        pugi::xml_node racine = types->document_element();
        const QByteArray partie = (QLatin1Char('/') + nom).toUtf8();
        // An override already present for this part is kept, with the type it has.
        if (!racine.find_child_by_attribute("Override", "PartName", partie.constData())) {
            pugi::xml_node o = racine.append_child("Override");
            o.append_attribute("PartName") = partie.constData();
            o.append_attribute("ContentType") = typeContenu.toUtf8().constData();
        }
    }
}

QString TPaquetOOXML::CibleRelation(const QString& source, const QString& rid) {
    pugi::xml_document* rels = Xml(NomRelations(source));
    if (!rels) {
        return QString();
    }
    const QByteArray id = rid.toUtf8();
    pugi::xml_node r =
        rels->document_element().find_child_by_attribute("Relationship", "Id", id.constData());
    if (!r) {
        return QString();
    }
    QString cible = QString::fromUtf8(r.attribute("Target").value());
    if (cible.startsWith(QLatin1Char('/'))) {
        return cible.mid(1);
    }
    // Relative targets start from the folder of the source: "../drawings/drawing1.xml" seen from
    // "xl/worksheets/sheet1.xml" becomes "xl/drawings/drawing1.xml" once cleanPath has resolved
    // the "..".
    return QDir::cleanPath(DossierDe(source) + cible);
}

void TPaquetOOXML::DefinirTitre(const QString& titre) {
    if (!ContientPartie(QString::fromLatin1(kCoreProps))) {
        AjouterPartie(
            QString::fromLatin1(kCoreProps),
            QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                              "<cp:coreProperties "
                              "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/"
                              "core-properties\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                              "xmlns:dcterms=\"http://purl.org/dc/terms/\" "
                              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"/>"),
            QStringLiteral("application/vnd.openxmlformats-package.core-properties+xml"));
        // The new part also needs a relationship from the package root, which is how readers find
        // the core properties.
        if (pugi::xml_document* rels = Xml(QStringLiteral("_rels/.rels"))) {
            pugi::xml_node r = rels->document_element().append_child("Relationship");
            r.append_attribute("Id") = "rIdCore";
            r.append_attribute("Type") = "http://schemas.openxmlformats.org/package/2006/"
                                         "relationships/metadata/core-properties";
            r.append_attribute("Target") = kCoreProps;
        }
    }
    pugi::xml_document* core = Xml(QString::fromLatin1(kCoreProps));
    // Core properties that exist but do not parse are left untouched, and the title is not set.
    if (!core) {
        return;
    }
    pugi::xml_node racine = core->document_element();
    pugi::xml_node t = racine.child("dc:title");
    if (!t) {
        t = racine.prepend_child("dc:title");
    }
    t.text().set(titre.toUtf8().constData());
}

QString TPaquetOOXML::Titre() {
    pugi::xml_document* core = Xml(QString::fromLatin1(kCoreProps));
    // A missing title needs no test: pugixml returns a null node, whose text is an empty string.
    return core ? QString::fromUtf8(core->document_element().child("dc:title").text().get())
                : QString();
}
