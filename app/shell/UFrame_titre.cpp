/*
 * A white strip paints its own background and a gradient along the bottom, while a child label
 * laid out on top carries the text. The constructor and paintEvent share kBande: the layout's
 * bottom margin grows by the height that the gradient takes, so the text stays clear of it.
 */
#include "UFrame_titre.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

namespace {
constexpr int kBande = 6;
}

TFrame_titre::TFrame_titre(QWidget* parent) : QFrame(parent), m_titre(new QLabel(this)) {
    setObjectName(QStringLiteral("Frame_titre"));
    setAutoFillBackground(false);
    m_titre->setObjectName(QStringLiteral("Titre"));
    m_titre->setText(QStringLiteral("Titre"));
    QFont f = m_titre->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    m_titre->setFont(f);
    m_titre->setStyleSheet(QStringLiteral("color: #1f3c78; background: transparent;"));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(12, 8, 12, 8 + kBande);
    l->addWidget(m_titre);
    setMinimumHeight(40);
}

void TFrame_titre::SetTitre(const QString& titre) {
    m_titre->setText(titre);
}

QString TFrame_titre::Titre() const {
    return m_titre->text();
}

void TFrame_titre::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // The picture band along the bottom edge.
    QLinearGradient g(0, 0, width(), 0);
    // The colours run across the current width and fade to white at the right; at 500 pixels wide,
    // the lighter blue falls at x = 300.
    g.setColorAt(0, QColor(31, 60, 120));
    g.setColorAt(0.6, QColor(70, 130, 200));
    g.setColorAt(1, QColor(255, 255, 255));
    p.fillRect(QRect(0, height() - kBande, width(), kBande), g);
}

#include "moc_UFrame_titre.cpp"
