/*
 * Lists the restore points of one file and passes on the user's choice of one. Afficher rebuilds
 * the list from PointsRestauration, keeping what each point contains in a cache by path, and hides
 * that path in the row. The button and a double click both end in restaurer, which emits the path
 * of the current row; the restoring itself is left to whoever receives the signal. The button
 * follows the current row, so it is usable only when there is something to restore.
 */
#include "UOngletPoints.h"

#include "UCVFormatMontant.h"
#include "UCVLocale.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

namespace {

enum ColonnePoint { CDate, CHeure, COperation, CTaille, CMouvements, CDernierJour, CValeur };

// Below 1 MiB, the size in whole Ko rounded up: 1 byte gives 1 Ko and 1500 bytes give 2 Ko. From
// there on, Mo with one decimal and a comma: 1572864 bytes give 1,5 Mo.
QString TaillePoint(qint64 octets) {
    if (octets < 1024 * 1024) {
        return QString::number((octets + 1023) / 1024) + QStringLiteral(" Ko");
    }
    return QString::number(double(octets) / (1024.0 * 1024.0), 'f', 1).replace(u'.', u',') +
           QStringLiteral(" Mo");
}

} // namespace

TOngletPoints::TOngletPoints(const Widgets& w, QWidget* fenetre) : QObject(fenetre), m_w(w) {
    // F1 in the list opens the guide at the points, not at the archive tab's page.
    m_w.groupe->setProperty("aide", QStringLiteral("points"));
    m_w.restaurer->setMinimumWidth(
        m_w.restaurer->fontMetrics().horizontalAdvance(m_w.restaurer->text()) + 32);
    m_w.liste->header()->setStretchLastSection(false);
    m_w.liste->header()->setSectionResizeMode(COperation, QHeaderView::Stretch);
    for (const int c : {CTaille, CMouvements, CValeur}) {
        m_w.liste->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    connect(m_w.restaurer, &QPushButton::clicked, this, &TOngletPoints::restaurer);
    connect(m_w.liste, &QTreeWidget::itemDoubleClicked, this, &TOngletPoints::restaurer);
    connect(m_w.liste, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { m_w.restaurer->setEnabled(item != nullptr); });
}

void TOngletPoints::Afficher(const QString& fichier) {
    m_w.liste->clear();
    m_w.groupe->setTitle(fichier.isEmpty() ? QStringLiteral("Points de restauration")
                                           : QStringLiteral("Points de restauration de ") +
                                                 QFileInfo(fichier).fileName());
    // Disabled at the start so that an empty name or a file without points leaves it so; choosing
    // the first row at the end enables it through currentItemChanged.
    m_w.restaurer->setEnabled(false);
    if (fichier.isEmpty()) {
        return;
    }
    // A point still being written after the first save is listed with the others.
    PointsRestauration::AttendrePointsDifferes();
    for (const PointsRestauration::TPoint& p : PointsRestauration::Lister(fichier)) {
        // Only paths not met before are read from disk; the cache outlives the list, so going back
        // to an earlier file is quick.
        auto it = m_contenus.find(p.chemin);
        if (it == m_contenus.end()) {
            it = m_contenus.insert(p.chemin, PointsRestauration::Lire(p.chemin));
        }
        const PointsRestauration::TContenu& c = *it;
        auto* item = new QTreeWidgetItem(m_w.liste);
        item->setText(CDate, DateCourte(p.quand.date()));
        item->setText(CHeure, p.quand.time().toString(QStringLiteral("HH:mm:ss")));
        item->setText(COperation, p.operation);
        item->setText(CTaille, TaillePoint(p.octets));
        if (c.lisible) {
            item->setText(CMouvements, QString::number(c.mouvements));
            item->setText(CDernierJour, DateCourte(c.dernierJour));
            item->setText(CValeur, FormatMontant(c.valeurMagasin));
        } else {
            // A point whose content cannot be read stays in the list with its date, operation and
            // size; its last day and value are left blank.
            item->setText(CMouvements, QStringLiteral("illisible"));
        }
        for (const int col : {CTaille, CMouvements, CValeur}) {
            item->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
        }
        // restaurer reads the path back from this same column and role.
        item->setData(0, Qt::UserRole, p.chemin);
    }
    // Room between the figures of neighbouring columns.
    for (const int col : {CDate, CHeure, CTaille, CMouvements, CDernierJour, CValeur}) {
        m_w.liste->resizeColumnToContents(col);
        m_w.liste->setColumnWidth(col, m_w.liste->columnWidth(col) + 16);
    }
    if (m_w.liste->topLevelItemCount() > 0) {
        m_w.liste->setCurrentItem(m_w.liste->topLevelItem(0));
    }
}

void TOngletPoints::restaurer() {
    // With no current row nothing is emitted.
    if (const QTreeWidgetItem* item = m_w.liste->currentItem()) {
        emit Restaurer(item->data(0, Qt::UserRole).toString());
    }
}

#include "moc_UOngletPoints.cpp"
