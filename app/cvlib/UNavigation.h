#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

// Enter or Down moves from a field of a fixed list to the next one that can take the focus
// (wrapping), Up to the previous one. A button of the list keeps Enter (it presses it) but
// follows the arrows. Owned by the form it serves.
class TNavigation : public QObject {
    Q_OBJECT
public:
    TNavigation(QWidget* form, const QList<QWidget*>& champs);

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    QList<QWidget*> m_champs;
};
