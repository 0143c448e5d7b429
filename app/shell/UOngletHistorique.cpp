#include "UOngletHistorique.h"

#include "UCVLocale.h"
#include "UCVMontant.h"
#include "UDB.h"
#include "UHistorique.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>

namespace {
constexpr Qt::Alignment kDroite = Qt::AlignRight | Qt::AlignVCenter;
} // namespace

TOngletHistorique::TOngletHistorique(QTreeWidget* liste, QObject* parent)
    : QObject(parent), m_liste(liste) {
    QTreeWidget* h = m_liste;
    h->setColumnCount(7);
    h->setHeaderLabels(
        {QStringLiteral("Date"), QStringLiteral("Valeur Mag. Veille"),
         QStringLiteral("Valeur entrées du jour"), QStringLiteral("Valeur sorties du jour"),
         QStringLiteral("Valeur fin de journée"), QStringLiteral("Moyenne des personnes nourries"),
         QStringLiteral("Dépense par personne nourrie")});
    const int largeurs[] = {105, 150, 145, 145, 145, 150, 150};
    for (int i = 0; i < 7; ++i) {
        // Never narrower than the column's title.
        const int titre =
            h->header()->fontMetrics().horizontalAdvance(h->headerItem()->text(i)) + 24;
        h->setColumnWidth(i, std::max(largeurs[i], titre));
        if (i > 0) {
            h->headerItem()->setTextAlignment(i, kDroite);
        }
    }
    h->setRootIsDecorated(false);
    h->setAlternatingRowColors(true);
    // Grid lines: the figures of a day read across one row.
    h->setStyleSheet(QStringLiteral("QTreeView::item { border-right: 1px solid #b8b8b8;"
                                    " border-bottom: 1px solid #b8b8b8; }"));
    h->setUniformRowHeights(true);
    connect(h, &QTreeWidget::itemDoubleClicked, this, &TOngletHistorique::doubleClic);
}

void TOngletHistorique::Vider() {
    m_liste->clear();
}

void TOngletHistorique::Afficher(const Tfdb& donnees) {
    QTreeWidget* h = m_liste;
    h->clear();
    const THistorique historique(donnees.gestion);
    const QDate jour = donnees.DateTravail();
    QList<QTreeWidgetItem*> lignes;
    QTreeWidgetItem* duJour = nullptr;
    for (const TJourHistorique& j : historique.Jours()) {
        auto* item = new QTreeWidgetItem(
            {DateCourte(j.date), FormatMontant(j.valeurDebut), FormatMontant(j.entrees),
             FormatMontant(j.totalSorties), FormatMontant(j.valeurFin),
             QString::number(j.personnesNourries), FormatMontant(j.depenseParPersonne)});
        item->setData(0, Qt::UserRole, j.date);
        for (int c = 1; c < 7; ++c) {
            item->setTextAlignment(c, kDroite);
        }
        if (j.date == jour) {
            duJour = item;
        }
        lignes << item;
    }
    h->addTopLevelItems(lignes);
    if (duJour) {
        h->setCurrentItem(duJour);
        h->scrollToItem(duJour, QAbstractItemView::PositionAtCenter);
    }
}

void TOngletHistorique::doubleClic(QTreeWidgetItem* item) {
    // The first row is the opening of 31 December: no sheet of this year.
    if (!item || m_liste->indexOfTopLevelItem(item) <= 0) {
        return;
    }
    const QDate date = item->data(0, Qt::UserRole).toDate();
    if (date.isValid()) {
        emit JourChoisi(date);
    }
}
