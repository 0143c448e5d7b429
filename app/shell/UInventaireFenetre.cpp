/*
 * Adds the stock count and the list of foodstuffs to watch to the main window, as two menu entries
 * and a link in the status bar. The window calls ApresFiguresJour, which has the indicator recount
 * the foodstuffs for the working day and show the link only when there are some. The count is kept
 * with the values it was made from and redone when one of them changes. The indicator is shared by
 * that callback and the menu action, which keep it alive for the link's own handler.
 */
#include "UInventaireFenetre.h"

#include "UBalancesFdb.h"
#include "UDB.h"
#include "UFDenreesSurveiller.h"
#include "UFInventaire.h"
#include "UFQorda.h"
#include "UUsers.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

#include <memory>

namespace {

// The status bar's button: how many foodstuffs to watch on the sheet's day.
class TIndicateurPeremption {
public:
    // The link's handler holds a bare this, so the object must stay at one address and live as
    // long as the window can send signals; BrancherInventaire() sees to it with a shared pointer.
    explicit TIndicateurPeremption(TFQorda& fenetre) : m_fenetre(fenetre) {
        // A link, not a button: the status bar keeps the height of its text.
        m_bouton = new QLabel(&fenetre);
        m_bouton->setObjectName(QStringLiteral("LDenreesSurveiller"));
        m_bouton->setTextFormat(Qt::RichText);
        m_bouton->hide();
        fenetre.statusBar()->addPermanentWidget(m_bouton);
        QObject::connect(m_bouton, &QLabel::linkActivated, &fenetre, [this] { Ouvrir(); });
    }

    void Actualiser() {
        if (!fdb || !fdb->Connecte() || !fdb->Actif()) {
            m_bouton->hide();
            // A null day matches no working day, so the next call with an open file counts again
            // even if it is the same file and day.
            m_jour = {};
            return;
        }
        const QDate jour = fdb->DateTravail();
        const int jours = JoursAvantPeremption();
        const qint64 changements = balances::ChangementsFichier();
        const qint64 version = TSurveillancePeremption::VersionDonnees();
        // The sheet's figures are written on every move in the article list: work the figure
        // again only when the day, the span or the file changed.
        if (jour == m_jour && jours == m_jours && changements == m_changements &&
            version == m_version && fdb->CheminBase == m_chemin) {
            return;
        }
        m_jour = jour;
        m_jours = jours;
        m_changements = changements;
        m_version = version;
        m_chemin = fdb->CheminBase;
        const std::size_t n = m_surveillance.Denrees(jour, jours).size();
        m_bouton->setVisible(n > 0);
        const QString texte = n == 1 ? QStringLiteral("1 denrée à surveiller")
                                     : QStringLiteral("%1 denrées à surveiller").arg(n);
        m_bouton->setText(QStringLiteral("<a href=\"#\" style=\"color:#d70000; "
                                         "font-weight:bold;\">") +
                          texte + QStringLiteral("</a>"));
        m_bouton->setAccessibleName(texte);
        m_bouton->setToolTip(QStringLiteral("Denrées dont la date « À consommer avant le » est "
                                            "passée ou tombe dans les %1 jours")
                                 .arg(jours));
    }

    void Ouvrir() {
        if (AfficherDenreesSurveiller(m_surveillance, &m_fenetre)) {
            m_fenetre.ActualiserJour();
        }
        // Forces a recount whatever the dialog returned, since the stored values alone might still
        // match.
        m_jour = {};
        Actualiser();
    }

private:
    TFQorda& m_fenetre;
    QLabel* m_bouton = nullptr;
    TSurveillancePeremption m_surveillance;
    // From here down, the values the last count was made from; a null day means there is no count
    // to reuse.
    QDate m_jour;
    int m_jours = -1;
    qint64 m_changements = -2;
    qint64 m_version = -2;
    QString m_chemin;
};

} // namespace

void BrancherInventaire(TFQorda& w) {
    auto indicateur = std::make_shared<TIndicateurPeremption>(w);
    w.ApresFiguresJour = [indicateur] { indicateur->Actualiser(); };

    auto* inventaire = new QAction(QStringLiteral("&Inventaire…"), &w);
    inventaire->setObjectName(QStringLiteral("Action_inventaire"));
    auto* surveiller = new QAction(QStringLiteral("Denrées à &surveiller…"), &w);
    surveiller->setObjectName(QStringLiteral("Action_denrees_surveiller"));
    QObject::connect(inventaire, &QAction::triggered, &w, [&w] {
        // A count changes the books: the storekeeper or the manager only.
        if (AccesAutorise(QStringLiteral("AB"), true) && SaisirInventaire(&w)) {
            w.ActualiserJour();
        }
    });
    QObject::connect(surveiller, &QAction::triggered, &w, [indicateur] { indicateur->Ouvrir(); });
    // If the menu isn't found, the actions stay without an entry but the status bar link still
    // works.
    if (auto* menu = w.findChild<QMenu*>(QStringLiteral("MMisesAJour"))) {
        menu->addSeparator();
        menu->addAction(inventaire);
        menu->addAction(surveiller);
        // Whether a file is open is checked each time the menu is about to show, so opening or
        // closing one needn't update the actions.
        QObject::connect(menu, &QMenu::aboutToShow, &w, [inventaire, surveiller] {
            const bool ouvert = fdb && fdb->Connecte() && fdb->Actif();
            inventaire->setEnabled(ouvert);
            surveiller->setEnabled(ouvert);
        });
    }
}
