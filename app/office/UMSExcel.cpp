/*
 * Fills a spreadsheet template held in memory and saves the result as a new file. Opening a
 * template forgets the chosen sheet, so ChoisirFeuille has to follow before cells or rows are
 * touched. Work inside a sheet goes through a short-lived TFeuilleXlsx over that sheet's XML,
 * while the code here keeps in step what lies outside it: defined names, formulas of other sheets,
 * the active tab and the calculation settings. The active row and column are shared by selection,
 * row changes and page breaks.
 */
#include "UMSExcel.h"

#include "UAffichageBureau.h"
#include "UCVDialogs.h"
#include "UModeles.h"
#include "UReferenceCellule.h"

#include <QFileInfo>

#include <pugixml.hpp>

namespace {

// Also the base for resolving sheet relations: an r:id only has meaning within the part that
// carries it.
const QString kClasseur = QStringLiteral("xl/workbook.xml");

// The stored type decides, not the content: a QString "12" is written as text, and so are a bool
// and an empty variant.
bool EstNombre(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

} // namespace

bool TMSExcel::Connecter() {
    Liberer();
    return true;
}

bool TMSExcel::OuvrirModele(const QString& fichier) {
    // Resets the chosen sheet and the active cell even when the load below fails, so nothing of
    // the previous template stays current.
    Connecter();
    m_erreur.clear();
    if (!m_paquet.Charger(fichier)) {
        m_erreur = MessageModeleInutilisable(fichier, m_paquet.Erreur());
        return false;
    }
    // The same package class serves word-processor documents, so it is the workbook part that
    // tells a spreadsheet apart.
    if (!m_paquet.Xml(kClasseur)) {
        m_erreur = MessageModeleInutilisable(
            fichier, QStringLiteral("la partie « %1 » manque ou n'est pas lisible").arg(kClasseur));
        m_paquet.Vider();
        return false;
    }
    m_modele = fichier;
    // "suivi.v2.xlsx" gives the title "suivi.v2". This replaces an earlier title, so TitreFenetre
    // has to be called after opening.
    m_titre = QFileInfo(fichier).completeBaseName();
    return true;
}

// The position is counted from 0 in the order of the sheet elements, the same numbering that
// activeTab and localSheetId use. Case is ignored, as Excel does for sheet names; -1 means no such
// sheet or no workbook.
int TMSExcel::IndexFeuille(const QString& nom) {
    pugi::xml_document* classeur = m_paquet.Xml(kClasseur);
    if (!classeur) {
        return -1;
    }
    int i = 0;
    for (pugi::xml_node s : classeur->document_element().child("sheets").children("sheet")) {
        if (QString::fromUtf8(s.attribute("name").value()).compare(nom, Qt::CaseInsensitive) == 0) {
            return i;
        }
        ++i;
    }
    return -1;
}

QString TMSExcel::PartieFeuille(const QString& nom) {
    pugi::xml_document* classeur = m_paquet.Xml(kClasseur);
    const int index = IndexFeuille(nom);
    if (!classeur || index < 0) {
        return {};
    }
    pugi::xml_node s = classeur->document_element().child("sheets").first_child();
    for (int i = 0; i < index; ++i) {
        s = s.next_sibling("sheet");
    }
    // The sheet element holds only a relation id; the path of the worksheet part comes from the
    // workbook's relations.
    return m_paquet.CibleRelation(kClasseur, QString::fromUtf8(s.attribute("r:id").value()));
}

bool TMSExcel::ChoisirFeuille(const QString& nom) {
    const int index = IndexFeuille(nom);
    const QString partie = PartieFeuille(nom);
    // Tested before anything is changed, so a failure leaves the current sheet and the selected
    // tabs as they were.
    if (index < 0 || !m_paquet.Xml(partie)) {
        m_erreur = MessageModeleInutilisable(
            m_modele, QStringLiteral("la feuille « %1 » manque ou n'est pas lisible").arg(nom));
        return false;
    }
    pugi::xml_document* classeur = m_paquet.Xml(kClasseur);
    // Only the chosen sheet is selected, and it is the one shown at opening.
    for (pugi::xml_node s : classeur->document_element().child("sheets").children("sheet")) {
        const QString autre =
            m_paquet.CibleRelation(kClasseur, QString::fromUtf8(s.attribute("r:id").value()));
        TFeuilleXlsx(m_paquet.Xml(autre)).DefinirOngletActif(autre == partie);
    }
    pugi::xml_node vues = classeur->document_element().child("bookViews");
    pugi::xml_node vue = vues.child("workbookView");
    if (vue) {
        // firstSheet says which tab the tab bar starts from; without it the bar starts at the
        // first sheet.
        vue.remove_attribute("firstSheet");
        if (!vue.attribute("activeTab")) {
            vue.append_attribute("activeTab");
        }
        vue.attribute("activeTab").set_value(index);
    }
    // Has to be set before the next call, because Feuille() finds the sheet through this name.
    m_feuille = nom;
    // Rows are copied, moved and added: each formula must stand in its own cell.
    Feuille().DevelopperFormulesPartagees();
    return true;
}

// Built again on each call from the sheet's name, so no caller keeps a wrapper beyond its own
// work. With no sheet chosen the wrapper has no document and EstValide() is false.
TFeuilleXlsx TMSExcel::Feuille() {
    if (m_feuille.isEmpty()) {
        return TFeuilleXlsx(nullptr);
    }
    return TFeuilleXlsx(m_paquet.Xml(PartieFeuille(m_feuille)));
}

void TMSExcel::Cellule(int ligne, int colonne, const QVariant& valeur) {
    TFeuilleXlsx f = Feuille();
    if (!f.EstValide()) {
        return;
    }
    if (EstNombre(valeur)) {
        f.EcrireNombre(ligne, colonne, valeur.toDouble());
    } else {
        f.EcrireTexte(ligne, colonne, valeur.toString());
    }
}

void TMSExcel::EcrireCellule(const QString& reference, const QVariant& valeur, int decalage) {
    const TCellule c = LireReference(reference);
    if (c.ligne < 1 || c.colonne < 1) {
        return;
    }
    // The shift applies to the row alone: "B7" with a shift of 3 writes row 10, column 2.
    Cellule(c.ligne + decalage, c.colonne, valeur);
}

void TMSExcel::CopierLignes(const QString& source, const QString& cible) {
    int p = 0, d = 0, c = 0, fin = 0;
    if (LireLignes(source, p, d) && LireLignes(cible, c, fin)) {
        // Only the first row of the target counts; the size of the block comes from the source,
        // and the end read into `fin` is not used.
        Feuille().CopierLignes(p, d, c);
    }
}

void TMSExcel::CopierLignes(const QString& source, int cible) {
    CopierLignes(source, QString::number(cible));
}

void TMSExcel::SupprimerLignes(const QString& lignes) {
    int p = 0, d = 0;
    TFeuilleXlsx f = Feuille();
    if (!f.EstValide() || !LireLignes(lignes, p, d)) {
        return;
    }
    // The sheet moves its own cells and formulas first, then names and other sheets follow with
    // the same first row and count. For "5:7", p is 5, d is 7 and the count is 3.
    f.SupprimerLignes(p, d);
    AjusterNomsApresSuppression(p, d - p + 1);
    const int ligne = LigneApresSuppression(m_ligneActive, p, d - p + 1);
    // When the new position comes back as 0, the selection falls on row p, which now holds what
    // stood just below the removed rows.
    SelectionnerCellule(ligne == 0 ? p : ligne, m_colonneActive);
}

void TMSExcel::AjusterNomsApresSuppression(int premiere, int nombre) {
    AjusterReferencesAilleurs([&](const QString& f, const QString& feuille, bool surFeuille) {
        return ReferencesApresSuppression(f, premiere, nombre, feuille, surFeuille);
    });
}

void TMSExcel::AjusterReferencesAilleurs(
    const std::function<QString(const QString&, const QString&, bool)>& changer) {
    pugi::xml_document* classeur = m_paquet.Xml(kClasseur);
    const int index = IndexFeuille(m_feuille);
    for (pugi::xml_node n : classeur->document_element().child("definedNames").children()) {
        // A name local to another sheet refers to that sheet when unprefixed.
        const pugi::xml_attribute local = n.attribute("localSheetId");
        // With the current sheet at index 1, a name whose localSheetId is 1 or absent passes true,
        // so its unprefixed references count as this sheet's; a name with localSheetId 0 passes
        // false.
        const bool surFeuille = !local || local.as_int() == index;
        const QString avant = QString::fromUtf8(n.text().get());
        n.text().set(changer(avant, m_feuille, surFeuille).toUtf8().constData());
    }
    // A formula of another sheet names the current one by its prefix.
    const QString courante = PartieFeuille(m_feuille);
    for (pugi::xml_node s : classeur->document_element().child("sheets").children("sheet")) {
        const QString partie =
            m_paquet.CibleRelation(kClasseur, QString::fromUtf8(s.attribute("r:id").value()));
        // The current sheet is left out because the row operation has already adjusted its
        // formulas; a second pass would shift them twice.
        pugi::xml_document* doc = partie == courante ? nullptr : m_paquet.Xml(partie);
        if (!doc) {
            continue;
        }
        for (const pugi::xpath_node& x : doc->select_nodes("//*[local-name()='f']")) {
            pugi::xml_node f = x.node();
            const QString avant = QString::fromUtf8(f.text().get());
            // A formula without "!" names no other sheet, so its text cannot point into the
            // current one. In the others, unprefixed references belong to their own sheet, hence
            // false.
            if (avant.contains(u'!')) {
                f.text().set(changer(avant, m_feuille, false).toUtf8().constData());
            }
        }
    }
}

void TMSExcel::InsererLignes(int avant, int nombre) {
    TFeuilleXlsx f = Feuille();
    if (!f.EstValide() || avant < 1 || nombre < 1) {
        return;
    }
    f.InsererLignes(avant, nombre);
    AjusterReferencesAilleurs([&](const QString& formule, const QString& feuille, bool surFeuille) {
        return ReferencesApresInsertion(formule, avant, nombre, feuille, surFeuille);
    });
    // The active cell follows its content: with 2 rows inserted above row 5, active row 8 becomes
    // 10, while active row 4 stays.
    if (m_ligneActive >= avant) {
        SelectionnerCellule(m_ligneActive + nombre, m_colonneActive);
    }
}

int TMSExcel::DerniereLigne() {
    return Feuille().DerniereLigne();
}

void TMSExcel::DemanderCalculAuChargement() {
    pugi::xml_document* classeur = m_paquet.Xml(kClasseur);
    if (!classeur) {
        return;
    }
    pugi::xml_node racine = classeur->document_element();
    // The results kept in the file are those of the template: the office suite would show them.
    for (pugi::xml_node s : racine.child("sheets").children("sheet")) {
        TFeuilleXlsx(m_paquet.Xml(m_paquet.CibleRelation(
                         kClasseur, QString::fromUtf8(s.attribute("r:id").value()))))
            .OterResultatsDesFormules();
    }
    pugi::xml_node calcul = racine.child("calcPr");
    if (!calcul) {
        // calcPr follows definedNames (or what comes before it) in a workbook.
        pugi::xml_node apres;
        // Tried from the nearest predecessor to the farthest, so calcPr goes after the last of
        // these elements that the workbook has and keeps the order the format requires.
        for (const char* nom : {"definedNames", "externalReferences", "functionGroups", "sheets"}) {
            if ((apres = racine.child(nom))) {
                break;
            }
        }
        calcul = apres ? racine.insert_child_after("calcPr", apres) : racine.append_child("calcPr");
    }
    // Removed first so that a workbook saved several times, or a template that already has the
    // attribute, ends up with it once.
    calcul.remove_attribute("fullCalcOnLoad");
    calcul.append_attribute("fullCalcOnLoad") = 1;
    // The order of computation names cells that may no longer hold formulas.
    m_paquet.RetirerPartie(QStringLiteral("xl/calcChain.xml"), kClasseur);
}

void TMSExcel::SelectionnerCellule(int ligne, int colonne) {
    // Remembered here as well as in the sheet, because SautDePage and the row operations start
    // from these numbers.
    m_ligneActive = ligne;
    m_colonneActive = colonne;
    Feuille().Selectionner(ligne, colonne);
}

void TMSExcel::SautDePage() {
    Feuille().SautDePageAvant(m_ligneActive);
}

void TMSExcel::DefinirNomFeuille(const char* nomInterne, const QString& plage) {
    pugi::xml_document* classeur = m_paquet.Xml(kClasseur);
    const int index = IndexFeuille(m_feuille);
    if (!classeur || index < 0) {
        return;
    }
    pugi::xml_node racine = classeur->document_element();
    pugi::xml_node noms = racine.child("definedNames");
    if (!noms) {
        // definedNames comes after sheets (and externalReferences) in a workbook.
        pugi::xml_node apres = racine.child("externalReferences");
        noms = racine.insert_child_after("definedNames", apres ? apres : racine.child("sheets"));
    }
    pugi::xml_node nom;
    for (pugi::xml_node n : noms.children("definedName")) {
        // A workbook-wide name has no localSheetId and reads as -1, which never equals a valid
        // index, so it is left alone and a local one is added beside it.
        if (QString::fromUtf8(n.attribute("name").value()) == QString::fromLatin1(nomInterne) &&
            n.attribute("localSheetId").as_int(-1) == index) {
            nom = n;
        }
    }
    if (!nom) {
        nom = noms.append_child("definedName");
        nom.append_attribute("name") = nomInterne;
        nom.append_attribute("localSheetId") = index;
    }
    // Inside a quoted sheet name an apostrophe is doubled: sheet L'an with "$5:$6" gives
    // 'L''an'!$5:$6. The quotes are written even for names that could do without them.
    QString feuille = m_feuille;
    feuille.replace(QStringLiteral("'"), QStringLiteral("''"));
    QString ref = plage;
    ref.remove(QLatin1Char(' '));
    nom.text().set((QLatin1Char('\'') + feuille + QStringLiteral("'!") + ref).toUtf8().constData());
}

void TMSExcel::ZoneImpression(const QString& plage) {
    DefinirNomFeuille("_xlnm.Print_Area", plage);
}

void TMSExcel::TitresImpression(const QString& lignes) {
    DefinirNomFeuille("_xlnm.Print_Titles", lignes);
}

void TMSExcel::AjusterAuxPages(int largeur, int hauteur) {
    Feuille().AjusterAuxPages(largeur, hauteur);
}

void TMSExcel::TitreFenetre(const QString& texte) {
    m_titre = texte;
    // The title is kept for the file name in any case; the document's own property can only be set
    // once a package is loaded.
    if (m_paquet.EstCharge()) {
        m_paquet.DefinirTitre(texte);
    }
}

QString TMSExcel::LireCellule(const QString& reference) {
    const TCellule c = LireReference(reference);
    TFeuilleXlsx f = Feuille();
    if (!f.EstValide()) {
        return {};
    }
    pugi::xml_document* doc = m_paquet.Xml(PartieFeuille(m_feuille));
    const QByteArray ref = NomCellule(c.ligne, c.colonne).toUtf8();
    const pugi::xpath_node x =
        doc->select_node((QStringLiteral("/*/*[local-name()='sheetData']/*/*[@r='") +
                          QString::fromUtf8(ref) + QStringLiteral("']"))
                             .toUtf8()
                             .constData());
    // Type "s" means that the cell's v holds an index into the workbook's shared strings, not the
    // text itself. Other types are left to Valeur.
    if (x && std::string(x.node().attribute("t").value()) == "s") {
        pugi::xml_document* partages = m_paquet.Xml(QStringLiteral("xl/sharedStrings.xml"));
        if (!partages) {
            return {};
        }
        // Counts down to the wanted entry: index 2 passes two si elements and stops on the third.
        // A missing index starts at -1 and moves away from 0, so nothing matches and the result is
        // empty.
        int i = x.node().child("v").text().as_int(-1);
        for (pugi::xml_node si : partages->document_element().children("si")) {
            if (i-- == 0) {
                QString texte;
                // A string with mixed formatting is split into runs, each with its own t element,
                // so the pieces are joined.
                for (const pugi::xpath_node& t : si.select_nodes(".//t")) {
                    texte += QString::fromUtf8(t.node().text().get());
                }
                return texte;
            }
        }
        return {};
    }
    return f.Valeur(c.ligne, c.colonne);
}

bool TMSExcel::Enregistrer(const QString& fichier) {
    // Done on the package in memory before each save, so formula cells no longer hold the
    // template's results afterwards either.
    DemanderCalculAuChargement();
    return m_paquet.Enregistrer(fichier);
}

QString TMSExcel::Afficher() {
    if (!m_paquet.EstCharge()) {
        return {};
    }
    const QString fichier =
        NomDocumentLibre(DossierDocuments(), m_titre, m_journee, QStringLiteral("xlsx"));
    // On failure the user is told and nothing is opened; the empty result lets the caller know.
    if (!Enregistrer(fichier)) {
        AfficherErreur(QStringLiteral("Impossible d'enregistrer le document %1 !").arg(fichier));
        return {};
    }
    MontrerDocument(fichier);
    return fichier;
}

// The title and the day are not reset here, so a day set before the template is opened still
// serves in the file name.
void TMSExcel::Liberer() {
    m_paquet.Vider();
    m_erreur.clear();
    m_modele.clear();
    m_feuille.clear();
    m_ligneActive = 1;
    m_colonneActive = 1;
}
