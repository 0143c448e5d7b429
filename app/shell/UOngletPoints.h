#pragma once

#include "UPointsRestauration.h"

#include <QHash>
#include <QObject>

class QGroupBox;
class QPushButton;
class QTreeWidget;
class QWidget;

// The restore points of the open file, on the archive tab: when each was made, before which
// operation, its size, its movements and the store's value on its last day.
class TOngletPoints : public QObject {
    Q_OBJECT
public:
    struct Widgets {
        QGroupBox* groupe;
        QTreeWidget* liste;
        QPushButton* restaurer;
    };
    TOngletPoints(const Widgets& w, QWidget* fenetre);

    // Lists the points of `fichier` (nothing when empty).
    void Afficher(const QString& fichier);

signals:
    // The user asked to go back to the point at that path.
    void Restaurer(const QString& point);

private:
    void restaurer();

    Widgets m_w;
    // What a point holds never changes: read once.
    QHash<QString, PointsRestauration::TContenu> m_contenus;
};
