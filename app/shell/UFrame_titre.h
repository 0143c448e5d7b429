#pragma once

#include <QFrame>

class QLabel;

// The title strip at the top of some editors: a white band with a coloured edge along its
// bottom and a title label ("Titre") that the editor sets.
class TFrame_titre : public QFrame {
    Q_OBJECT
public:
    explicit TFrame_titre(QWidget* parent = nullptr);
    void SetTitre(const QString& titre);
    QString Titre() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_titre;
};
