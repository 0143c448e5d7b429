/*
 * Adds month closing to the main window: three actions, a padlock on the toolbar, and the locking
 * of the day's editors when its month is closed. Actualiser brings all of this in line with the
 * working day, and VerifierOuverture compares each closed month with its recorded print once a
 * file is open. Cloturer and Rouvrir question the user, make a restore point and then write; when
 * they answer true, the connections made in the constructor emit FichierChange so that the rest of
 * the program can follow. The rules on what may be closed or reopened come from the Refus
 * functions, whose empty text means yes.
 */
#include "URegistreFenetre.h"

#include "UCVDates.h"
#include "UCVDialogs.h"
#include "UCVFormatMontant.h"
#include "UClotureMois.h"
#include "UDB.h"
#include "UFJournal.h"
#include "UIdentiteOrganisme.h"
#include "UPointsOuverture.h"
#include "UUsers.h"

#include <QAction>
#include <QJsonObject>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QToolBar>

namespace {

// The editors a closed day refuses, with the buttons that run them.
const struct {
    // Null when no window action stands behind the widget; Actualiser then switches the widget
    // itself.
    const char* action;
    const char* bouton;
} kEditeurs[] = {
    {"Action_ajouter_mvt_entree", "BEntree"},
    {"Action_ajouter_mvt_sortie", "BSortie"},
    {"Action_modifier_mvt", "BModifierMvt"},
    {"Action_supprimer_mvt", "BSupprimerMvt"},
    {"Action_supprimertous_mvt", "BSupprimerTous"},
    {"Action_ph_ajouter", "BPhAjouter"},
    {"Action_ph_modifier", "BPhModifier"},
    {"Action_ph_supprimer", "BPhSupprimer"},
    {"Action_ph_load_default", "BPhRestaurer"},
    // The menu tab's editors: its buttons follow the tab's own rules, its boxes are always on.
    {nullptr, "BEditerMenu"},
    {nullptr, "BSupprimerMenu"},
    {nullptr, "DBMemo1"},
    {nullptr, "DBMemo2"},
    {nullptr, "DBMemo3"},
    {nullptr, "DBMemo4"},
};

QIcon IconeVerrou() {
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(90, 90, 90), 3));
    // Qt counts these angles in sixteenths of a degree: 180 * 16 draws the upper half circle of
    // the shackle, and the two lines bring its ends down to the body.
    g.drawArc(QRectF(9, 3, 14, 18), 0, 180 * 16);
    g.drawLine(QPointF(9, 12), QPointF(9, 15));
    g.drawLine(QPointF(23, 12), QPointF(23, 15));
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(200, 150, 30));
    g.drawRoundedRect(QRectF(5, 14, 22, 16), 3, 3);
    g.setBrush(QColor(80, 50, 0));
    g.drawEllipse(QRectF(14, 18, 4, 4));
    g.drawRect(QRectF(15, 21, 2, 5));
    return QIcon(p);
}

QString NomMois(int annee, int mois) {
    return Registre::NomMois(annee, mois);
}

// The month to close next: the one after the last closed of the year, else January.
QDate MoisACloturer() {
    // The file's own year comes first; the working day's year serves when the file gives none.
    const int annee = fdb->gestion > 0 ? fdb->gestion : fdb->DateTravail().year();
    int mois = 1;
    for (const Registre::TCloture& c : Registre::Clotures(fdb->Database1)) {
        if (c.annee == annee) {
            // The last matching entry wins, so this relies on Clotures listing the months in
            // order. With January to March closed, the result is April.
            mois = c.mois + 1;
        }
    }
    // Once December is closed the count reaches 13, which would make an invalid date; it is held
    // at December, and RefusCloture has the last word.
    return QDate(annee, std::min(mois, 12), 1);
}

// The guard to pass before using fdb: it covers both a missing module and a closed file.
bool FichierRegistreOuvert() {
    return fdb && fdb->Connecte();
}

} // namespace

TRegistreFenetre::TRegistreFenetre(QMainWindow& fenetre) : QObject(&fenetre), m_fenetre(fenetre) {
    const auto action = [&](const char* nom, const QString& texte, const QString& touches) {
        auto* a = new QAction(texte, &m_fenetre);
        a->setObjectName(QLatin1String(nom));
        a->setShortcut(QKeySequence(touches));
        a->setShortcutContext(Qt::WindowShortcut);
        // Added to the window itself as well as to the menu, so the shortcuts work even when the
        // menu is not found.
        m_fenetre.addAction(a);
        return a;
    };
    m_cloturer = action("Action_cloturer_mois", QStringLiteral("&Clôturer le mois…"),
                        QStringLiteral("Ctrl+Alt+C"));
    m_rouvrir = action("Action_rouvrir_mois", QStringLiteral("&Rouvrir un mois…"),
                       QStringLiteral("Ctrl+Alt+R"));
    m_journal = action("Action_journal_corrections", QStringLiteral("&Journal des corrections"),
                       QStringLiteral("Ctrl+Alt+J"));
    if (auto* divers = m_fenetre.findChild<QMenu*>(QStringLiteral("MDivers"))) {
        divers->addSeparator();
        divers->addActions({m_cloturer, m_rouvrir, m_journal});
    }
    m_verrou = new QAction(IconeVerrou(), QStringLiteral("Mois clôturé"), &m_fenetre);
    m_verrou->setObjectName(QStringLiteral("Action_verrou_jour"));
    m_verrou->setVisible(false);
    if (auto* barre = m_fenetre.findChild<QToolBar*>(QStringLiteral("ToolBar1"))) {
        QAction* jour = m_fenetre.findChild<QAction*>(QStringLiteral("Action_journee"));
        const QList<QAction*> actions = barre->actions();
        // The padlock goes just after the day's action: found at index 4 of 10, it is inserted
        // before actions[5]. When that action is absent or last, the null pointer makes Qt append
        // the padlock at the end.
        const qsizetype i = actions.indexOf(jour);
        barre->insertAction(i >= 0 && i + 1 < actions.size() ? actions[i + 1] : nullptr, m_verrou);
    }
    connect(m_cloturer, &QAction::triggered, this, [this] {
        // The signal goes out only when the month was really closed; a refusal or a cancelled
        // question leaves the window as it is.
        if (Cloturer()) {
            emit FichierChange();
        }
    });
    connect(m_rouvrir, &QAction::triggered, this, [this] {
        if (Rouvrir()) {
            emit FichierChange();
        }
    });
    connect(m_journal, &QAction::triggered, this, &TRegistreFenetre::Journal);
    connect(m_verrou, &QAction::triggered, this, [this] {
        // The tooltip holds the full reason set by Actualiser, so a click on the padlock shows it
        // as a message.
        AfficherMessage(m_verrou->toolTip(), QStringLiteral("Mois clôturé"), &m_fenetre);
    });
}

// To be called when a file opens or closes and when the working day changes. It switches the
// editors' actions off but not on again, so it has to run after the code that enables them for the
// current state.
void TRegistreFenetre::Actualiser() {
    const bool ouvert = FichierRegistreOuvert();
    for (QAction* a : {m_cloturer, m_rouvrir, m_journal}) {
        a->setEnabled(ouvert);
    }
    // Empty while the day may be edited; otherwise the reason, which serves as the padlock's text
    // and as the tooltip of each locked editor.
    QString refus;
    if (ouvert) {
        try {
            refus = Registre::Refus(fdb->Database1, fdb->DateTravail(),
                                    QStringLiteral("les mouvements, menus et effectifs de cette "
                                                   "journée ne peuvent plus être modifiés."));
        } catch (const EDatabaseError&) {
        }
    }
    m_verrou->setVisible(!refus.isEmpty());
    m_verrou->setToolTip(refus);
    // Works for an action or a widget alike: both have tooltips, but no common base that declares
    // them. An object the window lacks arrives as null and is passed over.
    const auto infobulle = [this, &refus](QObject* o, auto* cible) {
        if (!cible) {
            return;
        }
        // The original text is saved at the first pass, before it can be replaced. Saved later, a
        // refusal could be taken for the original and stay on the button after the day is open
        // again.
        if (!m_infobulles.contains(o)) {
            m_infobulles.insert(o, cible->toolTip());
        }
        cible->setToolTip(refus.isEmpty() ? m_infobulles.value(o) : refus);
    };
    for (const auto& e : kEditeurs) {
        QAction* a = e.action ? m_fenetre.findChild<QAction*>(QLatin1String(e.action)) : nullptr;
        if (a && !refus.isEmpty()) {
            a->setEnabled(false);
        }
        infobulle(a, a);
        QWidget* b = m_fenetre.findChild<QWidget*>(QLatin1String(e.bouton));
        // Buttons that have an action are left to it; only the menu tab's own widgets are switched
        // here.
        if (b && !e.action) {
            if (!refus.isEmpty()) {
                b->setEnabled(false);
            } else if (QLatin1String(e.bouton).startsWith(QLatin1String("DBMemo"))) {
                // Nothing else here turns the boxes back on when the user moves to an open day.
                // The two menu buttons are not touched, as TOngletMenu::Activer decides for them.
                b->setEnabled(true);
            }
        }
        infobulle(b, b);
    }
}

// Meant to run once a file is open. It first gives the file an identity if it has none, then warns
// about each closed month whose content no longer matches its print, and leaves a trace in the
// journal.
void TRegistreFenetre::VerifierOuverture() {
    if (!FichierRegistreOuvert()) {
        return;
    }
    // A file that keeps no identity yet takes the installation's, which its documents print.
    if (!fdb->Database1.ReadOnly() && Registre::Organisation(fdb->Database1).empty()) {
        const TIdentiteOrganisme reglages = IdentiteReglages();
        // Written only if the settings name a ministry or an establishment in French, so blank
        // settings do not become the file's identity.
        if (!LigneMinistere(reglages, kEditionFR).isEmpty() ||
            !reglages.etablissement[kEditionFR].isEmpty()) {
            EnregistrerIdentiteFichier(fdb->Database1, reglages);
        }
    }
    std::vector<TEtatCloture> etats;
    // If the closed months cannot be checked, the verification stops here and the file stays open.
    try {
        etats = VerifierClotures(fdb->Database1);
    } catch (const EDatabaseError&) {
        return;
    }
    for (const TEtatCloture& e : etats) {
        if (e.conforme) {
            continue;
        }
        const QString nom = NomMois(e.cloture.annee, e.cloture.mois);
        Dialogs().message(
            &m_fenetre,
            {QMessageBox::Warning, QStringLiteral("Mois clôturé modifié"),
             QStringLiteral("Le mois de %1, clôturé le %2, a été modifié en dehors du programme "
                            "depuis sa clôture : son empreinte %3 ne correspond plus à son "
                            "contenu. Ses états porteront la mention « empreinte non conforme ».")
                 .arg(nom, DateCourte(e.cloture.quand.date()),
                      Registre::EmpreinteCourte(e.cloture.empreinte)),
             QMessageBox::Ok, QMessageBox::Ok});
        // Acknowledged: the journal keeps that it was seen, and by whom, once per change found.
        const QString cle = QString::asprintf("mois=%04d-%02d", e.cloture.annee, e.cloture.mois);
        // The warning comes back at each opening, but the journal entry is written once per state
        // found. An entry counts only for the same month, for instance mois=2024-03, and the same
        // present print; a further change gives another print and so a new entry.
        bool dejaVu = false;
        for (const Registre::TEntree& j : Registre::LireJournal(fdb->Database1)) {
            dejaVu =
                dejaVu ||
                (j.action == QLatin1String("changement-exterieur") && j.cle == cle && j.apres &&
                 j.apres->value(QStringLiteral("empreinte")).toString() == e.empreinteActuelle);
        }
        if (dejaVu) {
            continue;
        }
        try {
            TSavepoint ecriture(fdb->Database1);
            // Before: the print taken at closing. After: the print found now, which is the value
            // the search above compares at the next opening.
            Registre::Journaliser(fdb->Database1, fdb->NomUtilisateur,
                                  QStringLiteral("changement-exterieur"),
                                  QStringLiteral("clotures"), cle,
                                  QJsonObject{{QStringLiteral("empreinte"), e.cloture.empreinte}},
                                  QJsonObject{{QStringLiteral("empreinte"), e.empreinteActuelle}});
            ecriture.Valider();
        } catch (const EDatabaseError&) {
        }
    }
}

// Closes the next month in four steps: refusal, figures with a question, restore point, closing.
// Leaving at either of the first two writes nothing. True means the month is closed, and the
// caller then emits FichierChange.
bool TRegistreFenetre::Cloturer() {
    // The right is asked for only when a file is open, so the user gets no access message for
    // nothing.
    if (!FichierRegistreOuvert() || !AccesAutorise(QStringLiteral("AB"), true)) {
        return false;
    }
    const QDate mois = MoisACloturer();
    const QString nom = NomMois(mois.year(), mois.month());
    // The module may supply its own date function; without one the system's date is used.
    const QDate aujourdhui = fdb->Aujourdhui ? fdb->Aujourdhui() : QDate::currentDate();
    try {
        // Tested before the figures are computed, so the user is not asked to confirm a closing
        // that would be refused.
        const QString refus = RefusCloture(*fdb, mois.year(), mois.month(), aujourdhui);
        if (!refus.isEmpty()) {
            AfficherErreur(refus, QStringLiteral("Clôturer le mois"), &m_fenetre);
            return false;
        }
        const TChiffresMois c = ChiffresMois(*fdb, mois.year(), mois.month());
        // A table keeps the figures in one column whatever the labels' widths.
        const auto ligne = [](const QString& libelle, const QString& valeur) {
            return QStringLiteral("<tr><td>") + libelle +
                   QStringLiteral("</td><td align=\"right\">&nbsp;&nbsp;") + valeur +
                   QStringLiteral("</td></tr>");
        };
        const QString texte =
            QStringLiteral("<p><b>Clôture du mois de ") + nom + QStringLiteral("</b></p><table>") +
            ligne(QStringLiteral("Entrées"), FormatMontant(c.entrees)) +
            ligne(QStringLiteral("Sorties"), FormatMontant(c.sorties)) +
            ligne(QStringLiteral("Dépense du mois"), FormatMontant(c.depense)) +
            ligne(QStringLiteral("Personnes nourries"), QString::number(c.nourris)) +
            ligne(QStringLiteral("Valeur du magasin au ") + DateCourte(DernierJourMois(mois)),
                  FormatMontant(c.valeur)) +
            QStringLiteral("</table><p>Une fois clôturé, plus rien de ce mois ne pourra être "
                           "modifié sans le rouvrir. Confirmez-vous la clôture ?</p>");
        // No is the default button: pressing Enter by habit does not close the month.
        if (Demander(QStringLiteral("Clôturer le mois"), texte, QMessageBox::Yes | QMessageBox::No,
                     QMessageBox::No, &m_fenetre) != QMessageBox::Yes) {
            return false;
        }
        // Made after the confirmation and before the first write, so that the point holds the file
        // with the month still open.
        PointsRestauration::AvantOperation(*fdb, QStringLiteral("Clôture du mois"), &m_fenetre);
        const Registre::TCloture fait = CloturerMois(*fdb, mois.year(), mois.month());
        AfficherMessage(QStringLiteral("Le mois de %1 est clôturé.\n\nEmpreinte : %2")
                            .arg(nom, Registre::EmpreinteCourte(fait.empreinte)),
                        QStringLiteral("Clôturer le mois"), &m_fenetre);
        return true;
    } catch (const EDatabaseError& e) {
        AfficherErreur(fdb->MessageEcriture(e), QStringLiteral("Clôturer le mois"), &m_fenetre);
        return false;
    }
}

// Reopens a closed month and the ones closed after it. The month is asked for first and the reason
// second, with a check after each; a cancelled question ends it with nothing changed.
bool TRegistreFenetre::Rouvrir() {
    if (!FichierRegistreOuvert() || !AccesAutorise(QStringLiteral("A"), true)) {
        return false;
    }
    const std::vector<Registre::TCloture> clotures = Registre::Clotures(fdb->Database1);
    if (clotures.empty()) {
        AfficherMessage(QStringLiteral("Aucun mois n'est clôturé."),
                        QStringLiteral("Rouvrir un mois"), &m_fenetre);
        return false;
    }
    // The sheet's month when it is closed, else the last closed one.
    const QDate jour = fdb->DateTravail();
    // The list has been found not empty, so there is a last entry to start from.
    Registre::TCloture propose = clotures.back();
    for (const Registre::TCloture& c : clotures) {
        if (c.annee == jour.year() && c.mois == jour.month()) {
            propose = c;
        }
    }
    const auto saisi = Dialogs().input(
        &m_fenetre, {QStringLiteral("Rouvrir un mois"),
                     QStringLiteral("Mois à rouvrir (MM/AAAA) ; les mois clôturés après lui "
                                    "seront rouverts aussi :"),
                     QString::asprintf("%02d/%04d", propose.mois, propose.annee), false});
    // No value means the question was cancelled, which is not the same as an empty answer: that
    // one goes on and is refused as not being a month.
    if (!saisi) {
        return false;
    }
    const QStringList p = saisi->trimmed().split(u'/');
    // A missing part reads as an empty text and gives 0. So 3/2024 is accepted as March, while
    // 13/2024, 2024 alone or 03/24 are refused.
    const int mois = p.value(0).toInt(), annee = p.value(1).toInt();
    if (p.size() != 2 || mois < 1 || mois > 12 || annee < 1900) {
        AfficherErreur(QStringLiteral("« %1 » n'est pas un mois (MM/AAAA).").arg(*saisi),
                       QStringLiteral("Rouvrir un mois"), &m_fenetre);
        return false;
    }
    try {
        // The dash stands in for the reason, which is not known yet: the month itself is checked
        // first, so nobody types a reason for a month that cannot be reopened.
        QString refus = RefusReouverture(*fdb, annee, mois, QStringLiteral("-"));
        if (!refus.isEmpty()) {
            AfficherErreur(refus, QStringLiteral("Rouvrir un mois"), &m_fenetre);
            return false;
        }
        const auto motif = Dialogs().input(
            &m_fenetre,
            {QStringLiteral("Rouvrir un mois"),
             QStringLiteral("Motif de la réouverture du mois de %1 :").arg(NomMois(annee, mois)),
             QString(), false});
        if (!motif) {
            return false;
        }
        // Checked again with the text really typed, as the first call could not judge it.
        refus = RefusReouverture(*fdb, annee, mois, *motif);
        if (!refus.isEmpty()) {
            AfficherErreur(refus, QStringLiteral("Rouvrir un mois"), &m_fenetre);
            return false;
        }
        // Comes after both checks, so a refused request leaves no restore point behind.
        PointsRestauration::AvantOperation(*fdb, QStringLiteral("Réouverture du mois"), &m_fenetre);
        QStringList noms;
        // RouvrirMois gives back the closings it undid, which may be several. With January to
        // April closed, asking for February reopens February, March and April, and the message
        // names them all.
        for (const Registre::TCloture& c : RouvrirMois(*fdb, annee, mois, *motif)) {
            noms << NomMois(c.annee, c.mois);
        }
        AfficherMessage(QStringLiteral("Mois rouverts : ") + noms.join(QStringLiteral(", ")) + u'.',
                        QStringLiteral("Rouvrir un mois"), &m_fenetre);
        return true;
    } catch (const EDatabaseError& e) {
        // The dates, reason and checks share this one exit: a database error at any step is shown
        // in the module's own words, and the false answer keeps FichierChange from being emitted.
        AfficherErreur(fdb->MessageEcriture(e), QStringLiteral("Rouvrir un mois"), &m_fenetre);
        return false;
    }
}

// Shows the journal in a window that lasts as long as this call. It returns nothing and emits no
// FichierChange, unlike the two other actions.
void TRegistreFenetre::Journal() {
    if (!FichierRegistreOuvert()) {
        return;
    }
    TFJournal fenetre(&m_fenetre);
    Dialogs().execForm(fenetre);
}

#include "moc_URegistreFenetre.cpp"
