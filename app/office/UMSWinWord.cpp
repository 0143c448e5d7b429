/*
 * Fills table cells of a Word template held in memory as an OOXML package, then saves it as a new
 * document. OuvrirDocument loads the package and checks that its main part can be read; the cell
 * methods then reach that part's XML directly, so a write is seen by the next read and by the next
 * save. Cells are addressed by table, row and column, counted from 1. Afficher picks a free file
 * name from the title and day, saves and shows the file.
 */
#include "UMSWinWord.h"

#include "UAffichageBureau.h"
#include "UCVDialogs.h"
#include "UModeles.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <pugixml.hpp>

namespace {

const QString kCorps = QStringLiteral("word/document.xml");

// Counts from 1 among direct children of that name, so a table nested in a cell does not shift the
// numbering of the body's tables. With n = 2 the first match brings n to 1 and the second to 0. A
// number out of range gives a null node.
pugi::xml_node Enieme(pugi::xml_node parent, const char* nom, int n) {
    if (n < 1) {
        return {};
    }
    for (pugi::xml_node e = parent.child(nom); e; e = e.next_sibling(nom)) {
        if (--n == 0) {
            return e;
        }
    }
    return {};
}

// One letter of Arabic script is enough; digits, spaces and punctuation shared between scripts do
// not count.
bool ContientArabe(const QString& texte) {
    for (const QChar c : texte) {
        if (c.script() == QChar::Script_Arabic) {
            return true;
        }
    }
    return false;
}

} // namespace

bool TMSWinWord::OuvrirDocument(const QString& fichier) {
    m_erreur.clear();
    if (!m_paquet.Charger(fichier)) {
        m_erreur = MessageModeleInutilisable(fichier, m_paquet.Erreur());
        return false;
    }
    if (!m_paquet.Xml(kCorps)) {
        m_erreur = MessageModeleInutilisable(
            fichier, QStringLiteral("la partie « %1 » manque ou n'est pas lisible").arg(kCorps));
        m_paquet.Vider();
        return false;
    }
    // Replaces any title set earlier, so TitreFenetre has its effect on the file name only when
    // called after opening.
    m_titre = QFileInfo(fichier).completeBaseName();
    return true;
}

namespace {

pugi::xml_node CelluleTableau(pugi::xml_document* doc, int tableau, int ligne, int colonne) {
    if (!doc) {
        return {};
    }
    pugi::xml_node corps = doc->document_element().child("w:body");
    pugi::xml_node tbl = Enieme(corps, "w:tbl", tableau);
    // The calls can be nested unchecked because a null pugixml node has no children: a missing
    // table or row simply ends in a null cell.
    return Enieme(Enieme(tbl, "w:tr", ligne), "w:tc", colonne);
}

} // namespace

void TMSWinWord::EcrireCelluleTableau(int tableau, int ligne, const QString& texte, int colonne) {
    pugi::xml_node tc = CelluleTableau(m_paquet.Xml(kCorps), tableau, ligne, colonne);
    if (!tc) {
        return;
    }
    // The look of the cell comes from its first paragraph and first run.
    pugi::xml_document modele;
    pugi::xml_node premierP = tc.child("w:p");
    pugi::xml_node pPr = premierP.child("w:pPr");
    pugi::xml_node rPr = premierP.child("w:r").child("w:rPr");
    if (!rPr) {
        // An empty cell has no run to imitate; the format of its paragraph mark, kept inside
        // w:pPr, is used instead.
        rPr = pPr.child("w:rPr");
    }
    // Copied into a separate document because the loop below destroys the paragraphs these nodes
    // belong to.
    pugi::xml_node pPrCopie = pPr ? modele.append_copy(pPr) : pugi::xml_node();
    pugi::xml_node rPrCopie = rPr ? modele.append_copy(rPr) : pugi::xml_node();
    for (pugi::xml_node p = tc.child("w:p"); p;) {
        // The next paragraph is fetched before the removal, since a removed node can no longer be
        // asked for its sibling.
        pugi::xml_node suivant = p.next_sibling("w:p");
        tc.remove_child(p);
        p = suivant;
    }
    // "\r\n" comes first in the pattern so that a Windows line end makes one break, not two.
    // Splitting an empty text still gives one empty line, hence one paragraph, which a Word cell
    // must have.
    const QStringList lignes =
        TexteXml(texte).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString& l : lignes) {
        pugi::xml_node p = tc.append_child("w:p");
        if (pPrCopie) {
            // Properties go in before any content: WordprocessingML wants w:pPr first in a
            // paragraph and w:rPr first in a run.
            p.append_copy(pPrCopie);
        }
        if (l.isEmpty()) {
            continue;
        }
        pugi::xml_node r = p.append_child("w:r");
        pugi::xml_node props = rPrCopie ? r.append_copy(rPrCopie) : pugi::xml_node();
        if (ContientArabe(l)) {
            if (!props) {
                props = r.append_child("w:rPr");
            }
            // The copied format may already carry the right-to-left mark, which must not appear
            // twice.
            if (!props.child("w:rtl")) {
                props.append_child("w:rtl");
            }
        }
        pugi::xml_node t = r.append_child("w:t");
        // Without this attribute Word drops the spaces at the ends of the text.
        t.append_attribute("xml:space") = "preserve";
        t.text().set(l.toUtf8().constData());
    }
}

// Gives one line per paragraph, the reverse of the splitting done when writing. A cell that does
// not exist reads as an empty string, just like an empty one.
QString TMSWinWord::LireCelluleTableau(int tableau, int ligne, int colonne) {
    pugi::xml_node tc = CelluleTableau(m_paquet.Xml(kCorps), tableau, ligne, colonne);
    QStringList paragraphes;
    for (pugi::xml_node p = tc.child("w:p"); p; p = p.next_sibling("w:p")) {
        QString texte;
        for (const pugi::xpath_node& t : p.select_nodes(".//w:t")) {
            texte += QString::fromUtf8(t.node().text().get());
        }
        paragraphes << texte;
    }
    return paragraphes.join(QLatin1Char('\n'));
}

void TMSWinWord::TitreFenetre(const QString& texte) {
    m_titre = texte;
    if (m_paquet.EstCharge()) {
        m_paquet.DefinirTitre(texte);
    }
}

bool TMSWinWord::Enregistrer(const QString& fichier) {
    return m_paquet.Enregistrer(fichier);
}

QString TMSWinWord::Afficher() {
    if (!m_paquet.EstCharge()) {
        return {};
    }
    const QString fichier =
        NomDocumentLibre(DossierDocuments(), m_titre, m_journee, QStringLiteral("docx"));
    // A failed save is reported to the user here, and the empty result tells the caller that no
    // file was shown.
    if (!Enregistrer(fichier)) {
        AfficherErreur(QStringLiteral("Impossible d'enregistrer le document %1 !").arg(fichier));
        return {};
    }
    MontrerDocument(fichier);
    return fichier;
}
