#include "UOngletHistorique.h"

#include "UCVLocale.h"
#include "UCVMontant.h"
#include "UDB.h"
#include "UHistorique.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>

namespace {
constexpr Qt::Alignment kDroiteHistorique = Qt::AlignRight | Qt::AlignVCenter;
} // namespace

TOngletHistorique::TOngletHistorique(QTreeWidget* liste, QObject* parent)
    : QObject(parent), m_liste(liste) {
    QTreeWidget* h = m_liste;
    h->setColumnCount(8);
    // Headings on two lines: on one line they alone are wider than a 1024-pixel screen.
    h->setHeaderLabels({QStringLiteral("Date"), QStringLiteral("Valeur Mag.\nVeille"),
                        QStringLiteral("Valeur entrées\ndu jour"),
                        QStringLiteral("Valeur sorties\ndu jour"),
                        // Out of the store but no meal's: the end value follows from all four.
                        QStringLiteral("Pertes\ndu jour"), QStringLiteral("Valeur fin\nde journée"),
                        QStringLiteral("Moyenne des\npersonnes nourries"),
                        QStringLiteral("Dépense par\npersonne nourrie")});
    const QFontMetrics mesure = h->header()->fontMetrics();
    const int montant = mesure.horizontalAdvance(QStringLiteral("999 999 999.99"));
    for (int i = 0; i < 8; ++i) {
        // As wide as the widest line of the title or an amount of a large store.
        int titre = i == 0 ? mesure.horizontalAdvance(QStringLiteral("00/00/0000")) : montant;
        for (const QString& ligne : h->headerItem()->text(i).split(u'\n')) {
            titre = std::max(titre, mesure.horizontalAdvance(ligne));
        }
        h->setColumnWidth(i, titre + 24);
        if (i > 0) {
            h->headerItem()->setTextAlignment(i, kDroiteHistorique);
        }
    }
    h->setRootIsDecorated(false);
    h->setAlternatingRowColors(true);
    // Grid lines: the figures of a day read across one row.
    // A style sheet on the items drops the style's selection colours: the selected day is
    // given them again, or it reads white on near-white.
    h->setStyleSheet(QStringLiteral(
        "QTreeView::item { border-right: 1px solid #b8b8b8; border-bottom: 1px solid #b8b8b8; }"
        "QTreeView::item:selected { background: palette(highlight);"
        " color: palette(highlighted-text); }"));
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
             FormatMontant(j.totalSorties), FormatMontant(j.pertes), FormatMontant(j.valeurFin),
             QString::number(j.personnesNourries), FormatMontant(j.depenseParPersonne)});
        item->setData(0, Qt::UserRole, j.date);
        for (int c = 1; c < 8; ++c) {
            item->setTextAlignment(c, kDroiteHistorique);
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
        // Index 0 is that opening row; -1 would mean an item that is not at the top level.
        return;
    }
    const QDate date = item->data(0, Qt::UserRole).toDate();
    if (date.isValid()) {
        emit JourChoisi(date);
    }
}

#include "moc_UOngletHistorique.cpp"
