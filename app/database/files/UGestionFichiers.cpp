/*
 * Runs the life of the open management file: choosing and opening it, preparing or converting it,
 * saving, restoring, starting a new year and deleting archives. The paths meet in
 * Action_connectExecute, which gets its file from FichierAOuvrir. Other operations steer it
 * through ProchainFichier, the DATABASENAME profile entry and NombreConnexions, and must
 * disconnect first, because it returns at once while a file is open. Before a file is replaced in
 * a new year or a restore, a restore point of it is asked for and the journals beside it are
 * listed, so that the user can be told which were set aside.
 */
#include "UGestionFichiers.h"
#include "URegistre.h"

#include <QJsonObject>

#include "EDatabaseError.h"
#include "TDatabase.h"
#include "TSession.h"
#include "UCVDialogs.h"
#include "UCVFichiers.h"
#include "UCVLib.h"
#include "UCVReglages.h"
#include "UConversion.h"
#include "UCopieBase.h"
#include "UDB.h"
#include "UEtatFichier.h"
#include "UFichiersVoisins.h"
#include "UJournauxEcartes.h"
#include "UListeDenrees.h"
#include "UNouvelleGestion.h"
#include "UPointsOuverture.h"
#include "UPointsRestauration.h"
#include "UPreparation.h"
#include "UReprise.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// This is both the name of a file written in the databases folder and the text compared with the
// user's choice, so the two uses must stay identical. It ends in .mdb so that kFiltreMdb lets it
// through.
const QString kPlaceholder = QStringLiteral("Créer un nouveau Dossier.mdb");
const QString kFiltreMdb = QStringLiteral("*.mdb");
const QString kFiltreSauvegarde = QStringLiteral("MDB (*.mdb);;Tous les fichiers (*.*)");

QString Modele() {
    return DossierProgramme() + QStringLiteral("/fc.new");
}

// Compares absolute paths without regard to case or surrounding blanks, so " c:/x/dos.mdb" and
// "C:/X/DOS.MDB" are one file. Neither file has to exist, and symbolic links are not followed, so
// a link and its target count as two files.
bool MemeFichier(const QString& a, const QString& b) {
    return QFileInfo(a.trimmed()).absoluteFilePath().toUpper() ==
           QFileInfo(b.trimmed()).absoluteFilePath().toUpper();
}

// The number of movements in the management file at `chemin`, as text ("?" when unreadable).
QString MouvementsDe(const QString& chemin) {
    // A session of its own and a read-only opening keep this count apart from the module's open
    // database. A failed opening or query ends in "?" instead of an exception, since the figure is
    // only shown to the user.
    TSession s;
    TDatabase db(&s);
    db.SetDatabaseName(chemin);
    db.SetReadOnly(true);
    try {
        db.Open();
        SqliteStatement st = db.Preparer(QStringLiteral("select count(*) from stock"));
        if (sqlite3_step(st.get()) == SQLITE_ROW) {
            return QString::number(sqlite3_column_int64(st.get(), 0));
        }
    } catch (const EDatabaseError&) {
    }
    return QStringLiteral("?");
}

// A table that cannot be refreshed is left as it is, so that one failure does not stop the refresh
// of the others.
void Rafraichir(TTable& t) {
    try {
        t.Refresh();
    } catch (const EDatabaseError&) {
    }
}

} // namespace

// The module and the window are borrowed and must outlive this object. The window may be null,
// which is why it is tested before each use; the module then receives a plain TListeDenrees.
TGestionFichiers::TGestionFichiers(Tfdb& module, TServicesOuverture services,
                                   IFenetreOuverture* fenetre, QWidget* parent)
    : m_module(module), m_services(std::move(services)), m_fenetre(fenetre), m_parent(parent) {}

QString TGestionFichiers::DossierBases() const {
    const QString d = DossierDonnees() + QStringLiteral("/databases");
    QDir().mkpath(d);
    return d;
}

QString TGestionFichiers::FichierAOuvrir() {
    const QString bases = DossierBases();
    QString chemin = ProchainFichier;
    // The saved default counts only for a first connection. Later, without a usable
    // ProchainFichier, the user is asked instead; Restaurer sets NombreConnexions back to 0 to
    // come through here again.
    if ((chemin.isEmpty() || !QFileInfo::exists(chemin)) && NombreConnexions == 0) {
        chemin = Profile().Lire(QStringLiteral("DATABASENAME"));
    }
    // Cleared even when the file it named does not exist, so that a request serves one connection
    // and cannot come back at a later one.
    ProchainFichier.clear();
    if (!chemin.isEmpty() && QFileInfo::exists(chemin)) {
        return chemin;
    }
    const QString temp = bases + QStringLiteral("/FCTEMP.MDB");
    // A placeholder the file dialog offers as "create a new file".
    QFile marque(bases + u'/' + kPlaceholder);
    // The entry must exist as a real file for an open dialog to list it.
    if (marque.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        marque.write(kPlaceholder.toUtf8() + "\r\n");
    }
    if (NombreConnexions > 0) {
        chemin = Dialogs().openFile(m_parent, {QString(), bases, kFiltreMdb});
        // An empty path after a cancelled dialog is what makes Action_connectExecute stop quietly.
        if (chemin.isEmpty()) {
            return {};
        }
        // Choosing the placeholder means a new file: the template is copied to FCTEMP.MDB and that
        // copy is opened, so neither the placeholder nor fc.new is worked on.
        if (QFileInfo(chemin).fileName().toUpper() == kPlaceholder.toUpper() &&
            QFileInfo::exists(Modele())) {
            chemin = temp;
            CopierBase(Modele(), chemin);
        }
        return chemin;
    }
    // On a first connection no dialog appears: with no usable file, a copy of the template is
    // opened. Without a template, the path is returned as it stands, possibly empty or naming a
    // missing file.
    if (QFileInfo::exists(Modele())) {
        chemin = temp;
        if (!QFileInfo::exists(chemin)) {
            CopierBase(Modele(), chemin);
        }
    }
    return chemin;
}

bool TGestionFichiers::Action_connectExecute() {
    if (m_module.Connecte()) {
        return true;
    }
    const QString bases = DossierBases();
    // A preparation that was given up leaves its FCTEMP.MDB behind. Removing it here makes the
    // next new file start from a fresh copy of the template.
    QFile::remove(bases + QStringLiteral("/FCTEMP.MDB"));
    EcrireDossierBase(QStringLiteral("qorda"), DossierProgramme());
    if (m_fenetre) {
        m_fenetre->AfficherOrganisme();
    }
    QString chemin = FichierAOuvrir();
    // An empty path means a cancelled dialog only after the first connection. At the first one it
    // goes on to OuvrirBase, whose result decides.
    if (chemin.isEmpty() && NombreConnexions > 0) {
        return false;
    }
    // Counted before the outcome is known: if the first opening fails, the count is already 1, and
    // the next attempt shows the file dialog instead of trying the saved default again.
    ++NombreConnexions;
    EcrireDossierBase(QStringLiteral("qorda"), DossierProgramme());
    if (m_services.ConvertirAccess && !m_services.ConvertirAccess(chemin)) {
        return false;
    }
    // The filter is set and the scroll handler removed before any table is read, so that loading
    // does not set off the handler. AttacherDefilementArticles puts it back near the end.
    m_module.db_STOCK.SetFilter(QStringLiteral("num_mvt=0"));
    m_module.db_STOCK.SetFiltered(true);
    m_module.db_ARTICLES.AfterScroll = nullptr;

    const QString version = QString::fromLatin1(kVersionCourante);
    const QString alias = QString::fromLatin1(kAliasBase);
    // The page check goes on beside the reading of the tables and the day index; its verdict
    // is awaited before any question is asked and before the sheet is shown.
    int r = OuvrirBase(ModuleDe(m_module), alias, chemin, true, true, version, m_services, true);
    // A file of another version gets a restore point, is converted and is then opened again, after
    // which the new result goes through the same tests as a direct opening. A missing point only
    // warns and does not stop the conversion.
    if (r == ouvVersion) {
        AvertirSiPointManque(PointsRestauration::Creer(chemin, QStringLiteral("Conversion")));
        CauseEchec cause = CauseEchec::Aucune;
        if (!ConvertirAncienneBase(chemin, m_services.FenetreConversion, {}, &cause)) {
            // A conversion that ends without a cause is not reported as an error; only a real
            // cause brings up the message.
            if (cause != CauseEchec::Aucune) {
                AfficherErreur(QStringLiteral("Le fichier ") + chemin +
                               QStringLiteral(" n'a pas pu être converti : ") +
                               CauseFrancaise(cause, chemin) +
                               QStringLiteral(". Il reste tel qu'il était."));
            }
            return false;
        }
        r = OuvrirBase(ModuleDe(m_module), alias, chemin, false, true, version, m_services);
    }
    // The session is closed before the backup is offered, because accepting it calls this method
    // again, which would return at once if the module were still connected.
    if (r == ouvEndommage) {
        m_module.Session1.Close();
        return ProposerSauvegarde(chemin);
    }
    if (r != ouvOuvert) {
        m_module.Session1.Close();
        return false;
    }
    m_module.LoadOptions();
    // With organisme at 0 the file still has to be prepared. The page check is awaited first, so
    // that the user is not questioned about a damaged file, nor is one copied under the new name.
    if (m_module.organisme == 0) {
        if (const int verdict = AttendreVerification(m_module.Database1); verdict != ouvOuvert) {
            m_module.Session1.Close();
            return verdict == ouvEndommage && ProposerSauvegarde(chemin);
        }
        if (!Preparer(chemin)) {
            return false;
        }
    }
    // Preparer may have changed chemin to the name the user chose, so the path is recorded only
    // now.
    m_module.CheminBase = chemin;
    // Kept so that the default file can be put back if the page check, still to be awaited below,
    // refuses this one.
    const QString ouvertAvant = Profile().Lire(QStringLiteral("DATABASENAME"));
    Profile().Ecrire(QStringLiteral("DATABASENAME"), chemin);
    // The table is closed around the change of its column and opened again afterwards. A failure
    // to reopen it does not stop the opening of the file.
    m_module.db_fournisseur.Close();
    m_module.ExecuterSQL(QStringLiteral("ALTER TABLE fournisseur ALTER COLUMN rsociale TEXT(50)"));
    try {
        m_module.db_fournisseur.Open();
    } catch (const EDatabaseError&) {
    }
    // Options and categories are loaded before the foodstuff list is created, because the list
    // relies on them.
    m_module.LoadOptions();
    m_module.CreerListeCategories();
    if (m_fenetre) {
        m_fenetre->CreerListeDenrees();
    } else {
        m_module.SetListeDenrees(std::make_unique<TListeDenrees>());
    }
    if (const int verdict = AttendreVerification(m_module.Database1); verdict != ouvOuvert) {
        // Nothing of it was painted yet: the window forgets it as if it had never opened.
        Profile().Ecrire(QStringLiteral("DATABASENAME"), ouvertAvant);
        Deconnecter();
        return verdict == ouvEndommage && ProposerSauvegarde(chemin);
    }
    // From here the file has been accepted. The scroll handler, the active state and the figures
    // come after the verdict, so that a refused file leaves nothing of them to undo.
    m_module.AttacherDefilementArticles();
    m_module.SetActif(true);
    if (IListeDenrees* l = m_module.ListeDenrees()) {
        l->ShowSheetFigures();
    }
    QCoreApplication::processEvents();
    if (m_fenetre) {
        m_fenetre->Ouvert(chemin);
    }
    // Armed last, once the opening's own statements, such as the ALTER TABLE above, have run.
    PointsRestauration::ArmerPremiereEcriture(m_module);
    return true;
}

// An empty message means there is nothing to report. The warning returns no choice, so callers
// carry on even without a restore point.
void TGestionFichiers::AvertirSiPointManque(const QString& message) {
    if (!message.isEmpty()) {
        Dialogs().message(m_parent, {QMessageBox::Warning, QStringLiteral("Point de restauration"),
                                     message, QMessageBox::Ok, QMessageBox::Ok});
    }
}

// The profile remembers a single pair, the file saved and its copy. After saving A and then B,
// only B has a known backup here. The copy is diagnosed last, so its pages are read only when the
// pair concerns this file.
QString TGestionFichiers::DerniereSauvegarde(const QString& fichier) const {
    const QString de = Profile().Lire(QStringLiteral("SAUVEGARDE_DE"));
    const QString copie = Profile().Lire(QStringLiteral("SAUVEGARDE"));
    if (de.isEmpty() || copie.isEmpty() || !MemeFichier(de, fichier) ||
        DiagnostiquerFichier(copie).etat != EtatFichier::Utilisable) {
        return {};
    }
    return copie;
}

bool TGestionFichiers::ProposerSauvegarde(const QString& chemin) {
    const QString message = MessageEtatFichier({EtatFichier::Endommage, {}}, chemin) +
                            QStringLiteral("\r\nIl n'a pas été ouvert et reste tel quel.");
    const QString copie = DerniereSauvegarde(chemin);
    if (copie.isEmpty()) {
        AfficherErreur(message + QStringLiteral("\r\nAucune sauvegarde de ce fichier n'est "
                                                "connue : utilisez « Restaurer »."));
        return false;
    }
    if (Dialogs().message(m_parent,
                          {QMessageBox::Warning, QStringLiteral("Fichier endommagé"),
                           message + QStringLiteral("\r\nOuvrir sa dernière sauvegarde ") + copie +
                               QStringLiteral(" ?"),
                           QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok}) !=
        QMessageBox::Ok) {
        return false;
    }
    // The copy goes through the normal opening sequence. Action_save_database refuses to save a
    // file onto itself, so the copy is not its own recorded source; if it proves damaged too, no
    // further backup is found and the calls end.
    ProchainFichier = copie;
    return Action_connectExecute();
}

void TGestionFichiers::Abandonner() {
    m_module.Session1.Close();
    if (m_fenetre) {
        m_fenetre->Abandonne();
    }
}

// Takes a file not yet set up, copies it under the name the user gives, opens that copy and writes
// the organisation and year into it. chemin is updated for the caller. Giving up at any question
// closes the session and tells the window.
bool TGestionFichiers::Preparer(QString& chemin) {
    const QString dossier = QFileInfo(chemin).absolutePath();
    TPreparation p;
    if (m_services.PreparerDossier) {
        p = m_services.PreparerDossier(dossier);
    }
    // The name typed stays a name in that folder.
    const QString cible = dossier + u'/' + QFileInfo(p.fichier.trimmed()).fileName();
    // An empty name is refused because cible would then be the folder itself. For the others only
    // the last part counts: "../x.mdb" becomes x.mdb in the folder of the source.
    bool accepte = p.accepte && !QFileInfo(p.fichier.trimmed()).fileName().isEmpty();
    if (accepte && QFileInfo::exists(cible)) {
        accepte = Dialogs().message(m_parent, {QMessageBox::Warning, QStringLiteral("Confirmation"),
                                               QStringLiteral(" Voulez vous écraser le fichier ") +
                                                   cible + QStringLiteral(" ? "),
                                               QMessageBox::Ok | QMessageBox::Cancel,
                                               QMessageBox::Cancel}) == QMessageBox::Ok;
    }
    if (!accepte) {
        Abandonner();
        return false;
    }
    // The session must let go of the source before it is copied.
    m_module.Session1.Close();
    QString ecartes;
    if (!MemeFichier(chemin, cible)) {
        // Listed before the copy, because the copy itself moves old journals away; the sentence is
        // built from those that have gone since.
        const QStringList journaux = JournauxPresents(cible);
        CopierBase(chemin, cible);
        ecartes = PhraseJournauxEcartes(journaux);
    }
    chemin = cible;
    const int r = OuvrirBase(ModuleDe(m_module), QString::fromLatin1(kAliasBase), chemin, false,
                             true, QString::fromLatin1(kVersionCourante), m_services);
    if (r != ouvOuvert) {
        Abandonner();
        return false;
    }
    // Done after the reopening, so that the organisation and year go into the chosen file and not
    // into the temporary one.
    prepare_nouveau_dossier(m_module, p.organisme, p.annee,
                            m_services.LieuOrganisme ? m_services.LieuOrganisme() : QString());
    if (!ecartes.isEmpty()) {
        AfficherMessage(ecartes, QStringLiteral("Nouveau fichier"), m_parent);
    }
    QFile::remove(DossierBases() + QStringLiteral("/FCTEMP.MDB"));
    return true;
}

void TGestionFichiers::Deconnecter() {
    if (!m_module.Connecte()) {
        return;
    }
    // A point of this file still being written is finished before the file is let go.
    PointsRestauration::AttendrePointsDifferes();
    // The module lets go of the file first, so the window refreshes in the disconnected state.
    m_module.Deconnecter();
    if (m_fenetre) {
        m_fenetre->Deconnecte();
    }
}

// Creates the file of a later year from the open one, then switches to it. Until the new file is
// written the current one stays open, so a cancelled dialog or a failed creation leaves the user
// where they were.
void TGestionFichiers::Action_nouvelle_gestion() {
    if (!m_module.Connecte()) {
        return;
    }
    const int gestion = m_module.gestion;
    const auto reponse =
        Dialogs().input(m_parent, {QStringLiteral("Nouvelle Gestion"),
                                   QStringLiteral("Confirmez la création de la nouvelle gestion"),
                                   QString::number(gestion + 1), false});
    if (!reponse) {
        return;
    }
    bool ok = false;
    int nouvelle = reponse->trimmed().toInt(&ok);
    if (!ok) {
        nouvelle = 0;
    }
    // The new year must be greater than the current one. With gestion at 2023, 2024 is proposed;
    // 2023 is refused, and so is "abc", which counts as 0.
    if (nouvelle <= gestion) {
        return;
    }
    const QString propose = ProposerNomGestion(m_module.CheminBase, gestion, nouvelle);
    const QString cible = Dialogs().saveFile(m_parent, {QString(), propose, kFiltreSauvegarde});
    if (cible.isEmpty()) {
        return;
    }
    // The year being closed is never overwritten by its own successor.
    if (MemeFichier(cible, m_module.CheminBase)) {
        return;
    }
    // Replacing a management file needs the rights that restoring one needs.
    if (QFileInfo::exists(cible) && m_services.AccesAutorise &&
        !m_services.AccesAutorise(QStringLiteral("AB"), true)) {
        return;
    }
    if (QFileInfo::exists(cible) &&
        Dialogs().message(m_parent,
                          {QMessageBox::Question, QStringLiteral("Confirmation"),
                           QStringLiteral("Le fichier ") + cible + QStringLiteral(" existe déjà.") +
                               QStringLiteral("\r\n") + QStringLiteral(" Voulez vous l'écraser ?"),
                           QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel}) !=
            QMessageBox::Ok) {
        return;
    }
    PointsRestauration::AvantOperation(m_module, QStringLiteral("Nouvelle année"), m_parent);
    AvertirSiPointManque(
        PointsRestauration::Creer(cible, QStringLiteral("Nouvelle année (remplacé)")));
    const QStringList journaux = JournauxPresents(cible);
    // Reads through the handle of the open database, so Deconnecter may come only after this call.
    const TResultatNouvelleGestion r =
        CreerNouvelleGestion(m_module.Database1.Handle(), cible, nouvelle);
    // A write failure names the target and its cause; any other failure is put down to the open
    // file, which is named instead.
    if (r.resultat != TResultatNouvelleGestion::Fait) {
        AfficherErreur(r.resultat == TResultatNouvelleGestion::Ecriture
                           ? QStringLiteral("Le fichier ") + cible +
                                 QStringLiteral(" n'a pas pu être écrit : ") +
                                 CauseFrancaise(r.cause, cible, r.detail) + u'.'
                           : QStringLiteral("Le fichier ") + m_module.CheminBase +
                                 QStringLiteral(" est endommagé : la nouvelle gestion n'a pas "
                                                "été créée, aucun fichier n'a été écrit."));
        return;
    }
    if (const QString ecartes = PhraseJournauxEcartes(journaux); !ecartes.isEmpty()) {
        AfficherMessage(ecartes, QStringLiteral("Nouvelle Gestion"), m_parent);
    }
    // Disconnecting comes first, or the connection below would return true with the old year still
    // open. ProchainFichier then leads straight to the new file without a dialog.
    Deconnecter();
    ProchainFichier = cible;
    if (!Action_connectExecute()) {
        return;
    }
    for (TTable* t : {&m_module.db_ARTICLES, &m_module.db_etat_mensuel, &m_module.db_FACTURES,
                      &m_module.db_menu_menu, &m_module.db_menu_effect, &m_module.db_menu_liste}) {
        Rafraichir(*t);
    }
    m_module.LoadOptions();
    // The list made during the opening is released before another one takes its place, and the
    // articles are refreshed again once it is there.
    m_module.LibererListeDenrees();
    if (m_fenetre) {
        m_fenetre->CreerListeDenrees();
    } else {
        m_module.SetListeDenrees(std::make_unique<TListeDenrees>());
    }
    Rafraichir(m_module.db_ARTICLES);
    if (m_fenetre) {
        m_fenetre->NouvelleGestionCreee();
    }
}

void TGestionFichiers::Action_save_database() {
    if (!m_module.Connecte()) {
        return;
    }
    if (m_services.AccesAutorise && !m_services.AccesAutorise(QStringLiteral("AB"), true)) {
        return;
    }
    const QString cible =
        Dialogs().saveFile(m_parent, {QString(), m_module.CheminBase, kFiltreSauvegarde});
    if (cible.isEmpty()) {
        return;
    }
    // The target would be the very database being read, so this is refused before anything is
    // written.
    if (MemeFichier(cible, m_module.CheminBase)) {
        AfficherErreur(QStringLiteral("La sauvegarde ne peut pas remplacer le fichier ouvert ") +
                       m_module.CheminBase +
                       QStringLiteral(" : choisissez un autre nom ou un autre dossier. Aucune "
                                      "sauvegarde n'a été faite."));
        return;
    }
    CauseEchec cause = CauseEchec::Autre;
    const QStringList journaux = JournauxPresents(cible);
    // Copies through the open handle, whereas closed files go through CopierBase.
    if (!CopierBaseOuverte(m_module.Database1.Handle(), cible, &cause)) {
        AfficherErreur(QStringLiteral("Le fichier ") + cible +
                       QStringLiteral(" n'a pas pu être écrit : ") + CauseFrancaise(cause, cible) +
                       QStringLiteral(". Aucune sauvegarde n'a été faite."));
        return;
    }
    // What the copy holds, read from the copy itself.
    QString fait =
        QStringLiteral("Sauvegarde faite : %1, %2 mouvements").arg(cible, MouvementsDe(cible));
    if (const QString ecartes = PhraseJournauxEcartes(journaux); !ecartes.isEmpty()) {
        fait += QStringLiteral("\r\n") + ecartes;
    }
    AfficherMessage(fait, QStringLiteral("Sauvegarde"));
    // Offered when this file is found damaged at a later opening.
    Profile().Ecrire(QStringLiteral("SAUVEGARDE_DE"), m_module.CheminBase);
    // Both entries are written only after a successful copy, so a failed save leaves the previous
    // backup on offer.
    Profile().Ecrire(QStringLiteral("SAUVEGARDE"), cible);
}

void TGestionFichiers::Action_restore_database() {
    if (!m_module.Connecte()) {
        return;
    }
    if (m_services.AccesAutorise && !m_services.AccesAutorise(QStringLiteral("AB"), true)) {
        return;
    }
    const QString choisi =
        Dialogs().openFile(m_parent, {QStringLiteral("Restaurer la base de données"),
                                      QFileInfo(m_module.CheminBase).absolutePath(), kFiltreMdb});
    if (choisi.isEmpty() || MemeFichier(choisi, m_module.CheminBase)) {
        return;
    }
    // The chosen file is restored under its own name in the databases folder, which need not be
    // the open file: D:/DOS2022.mdb becomes DOS2022.mdb there. A file already in that folder is
    // simply opened, since Restaurer then has nothing to copy.
    const QString cible = DossierBases() + u'/' + QFileInfo(choisi).fileName();
    Restaurer(choisi, cible);
}

bool TGestionFichiers::Restaurer(const QString& source, const QString& cible) {
    // The first write's point may still be being written.
    PointsRestauration::AttendrePointsDifferes();
    Deconnecter();
    bool ok = true;
    QString ecartes;
    if (!MemeFichier(source, cible)) {
        // The source is copied out before the point of the file it replaces is made: that
        // point may push an older one, the source itself, out of its folder.
        const QString temp = NomVoisin(cible, QStringLiteral(".rst"));
        CauseEchec cause = CauseEchec::Autre;
        ok = CopierBase(source, temp, &cause);
        if (ok) {
            // The restored copy's own journal tells where it came from.
            Registre::JournaliserOperation(temp, m_module.NomUtilisateur,
                                           QStringLiteral("restauration"),
                                           QJsonObject{{QStringLiteral("depuis"), source}});
            // A save of the replaced file that was cut is undone first: its point is then the
            // file as it was last saved whole, not half-written pages.
            if (QFileInfo::exists(cible)) {
                ReprendreEcritureInterrompue(cible);
            }
            AvertirSiPointManque(PointsRestauration::Creer(cible, QStringLiteral("Restauration")));
            const QStringList journaux = JournauxPresents(cible);
            // The target is replaced only now, from a complete copy lying beside it, so a source
            // that cannot be read does not touch it.
            ok = RemplacerFichier(temp, cible, &cause);
            ecartes = ok ? PhraseJournauxEcartes(journaux) : QString();
        }
        if (!ok) {
            QFile::remove(temp);
            AfficherErreur(QStringLiteral("Le fichier ") + cible +
                           QStringLiteral(" n'a pas pu être écrit : ") +
                           CauseFrancaise(cause, cible) + u'.');
        }
    }
    Profile().Ecrire(QStringLiteral("DATABASENAME"), cible);
    // Zero makes FichierAOuvrir take the path just saved instead of showing a dialog. This also
    // runs after a failed copy, so that a file is opened again after the disconnection; the result
    // returned speaks of the copy, not of that opening.
    NombreConnexions = 0;
    Action_connectExecute();
    if (!ecartes.isEmpty()) {
        AfficherMessage(ecartes, QStringLiteral("Restaurer"), m_parent);
    }
    return ok;
}

bool TGestionFichiers::RestaurerPoint(const QString& point) {
    if (!m_module.Connecte()) {
        return false;
    }
    if (m_services.AccesAutorise && !m_services.AccesAutorise(QStringLiteral("AB"), true)) {
        return false;
    }
    // A copy of the path, because Restaurer disconnects the module before using it.
    const QString fichier = m_module.CheminBase;
    // The point is checked before the confirmation, while the current file is still open and
    // untouched.
    if (DiagnostiquerFichier(point).etat != EtatFichier::Utilisable) {
        AfficherErreur(QStringLiteral("Le point de restauration ") + point +
                       QStringLiteral(" ne peut pas être lu : ") + fichier +
                       QStringLiteral(" reste tel quel."));
        return false;
    }
    if (Dialogs().message(m_parent, {QMessageBox::Question, QStringLiteral("Restaurer ce point"),
                                     QStringLiteral("Remettre ") + QFileInfo(fichier).fileName() +
                                         QStringLiteral(" dans l'état de ce point de "
                                                        "restauration ?\r\nL'état actuel est "
                                                        "gardé comme un point de restauration : "
                                                        "la restauration peut être annulée."),
                                     QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel}) !=
        QMessageBox::Ok) {
        return false;
    }
    return Restaurer(point, fichier);
}

// Matching and sorting ignore case, so dos2022.mdb is listed before DOS2023.mdb. FCTEMP.MDB and
// the placeholder do not begin with DOS and stay out.
QStringList TGestionFichiers::ListeArchives() const {
    const QDir d(DossierBases());
    QStringList r;
    for (const QString& n :
         d.entryList({QStringLiteral("DOS*.mdb")}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        r << d.filePath(n);
    }
    return r;
}

void TGestionFichiers::OuvrirArchive(const QString& fichier) {
    // Opening an archive does not change the default file.
    const QString garde = Profile().Lire(QStringLiteral("DATABASENAME"));
    Deconnecter();
    ProchainFichier = fichier;
    Action_connectExecute();
    // A successful opening has saved the archive as the default, so the earlier value is written
    // back afterwards, whatever the outcome.
    Profile().Ecrire(QStringLiteral("DATABASENAME"), garde);
}

bool TGestionFichiers::SupprimerArchive(const QString& fichier) {
    // The open file is refused before any question is asked.
    if (MemeFichier(fichier, m_module.CheminBase)) {
        return false;
    }
    // Deleting a year's file needs the rights that saving and restoring need.
    if (m_services.AccesAutorise && !m_services.AccesAutorise(QStringLiteral("AB"), true)) {
        return false;
    }
    if (Dialogs().message(m_parent, {QMessageBox::Warning, QStringLiteral("Confirmation"),
                                     QStringLiteral(" Voulez vous confirmer la suppression du "
                                                    "fichier ") +
                                         QFileInfo(fichier).fileName() + QStringLiteral(" ? "),
                                     QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel}) !=
        QMessageBox::Ok) {
        return false;
    }
    return QFile::remove(fichier);
}

QString TGestionFichiers::FichierParDefaut() const {
    return Profile().Lire(QStringLiteral("DATABASENAME"));
}

void TGestionFichiers::DefinirFichierParDefaut(const QString& fichier) {
    Profile().Ecrire(QStringLiteral("DATABASENAME"), fichier);
}

// Changes the default file without opening it; a cancelled dialog keeps the old default. The
// dialog starts at the current default, or in the program's folder when that file no longer
// exists.
QString TGestionFichiers::Parcourir() {
    const QString defaut = FichierParDefaut();
    const QString dossier = QFileInfo::exists(defaut) ? defaut : DossierProgramme();
    const QString choisi = Dialogs().openFile(m_parent, {QString(), dossier, kFiltreMdb});
    if (!choisi.isEmpty()) {
        DefinirFichierParDefaut(choisi);
    }
    return choisi;
}
