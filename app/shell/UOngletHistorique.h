#pragma once

#include <QDate>
#include <QObject>

class QTreeWidget;
class QTreeWidgetItem;
class Tfdb;

// The store history tab: one row per day of the year with its values, the working day selected.
// A double click on a day of the year asks the window to show that day's sheet.
class TOngletHistorique : public QObject {
    Q_OBJECT
public:
    TOngletHistorique(QTreeWidget* liste, QObject* parent);

    // Lists the days of the open file again.
    void Afficher(const Tfdb& donnees);
    void Vider();

signals:
    void JourChoisi(const QDate& jour);

private:
    void doubleClic(QTreeWidgetItem* item);

    QTreeWidget* m_liste;
};
