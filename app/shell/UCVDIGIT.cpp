/*
 * Draws a short text of digits and punctuation as seven-segment glyphs, with a widget sized to
 * that text. A change of text or image list goes through Dimensionner, which fits the widget to
 * one cell per character, and then asks for a repaint. paintEvent turns each character into a
 * glyph index with IndexGlyphe and has the image list draw it in its cell. The image list holds no
 * pixels: it computes its shapes from the cell size at each call, so one list can be shared
 * between widgets.
 */
#include "UCVDIGIT.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Seven segments: a top, b top right, c bottom right, d bottom, e bottom left, f top left,
// g middle.
constexpr unsigned char kSegments[10] = {
    0b0111111, 0b0000110, 0b1011011, 0b1001111, 0b1100110,
    0b1101101, 0b1111101, 0b0000111, 0b1111111, 0b1101111,
};

// Builds segment s as a flat hexagon of thickness e around its centre line. The tips stop e/2
// short of the corners, which leaves a thin diagonal gap between neighbouring segments. With e = 3
// and x0 = 4.5, the left tip of a horizontal one is at x = 6.
QPainterPath Segment(const QRectF& r, int s, qreal e) {
    const qreal x0 = r.left() + e, x1 = r.right() - e;
    const qreal y0 = r.top() + e, ym = r.center().y(), y1 = r.bottom() - e;
    const qreal h = e / 2;
    QPolygonF poly;
    const auto horizontal = [&](qreal y) {
        poly << QPointF(x0 + h, y) << QPointF(x0 + e, y - h) << QPointF(x1 - e, y - h)
             << QPointF(x1 - h, y) << QPointF(x1 - e, y + h) << QPointF(x0 + e, y + h);
    };
    const auto vertical = [&](qreal x, qreal ya, qreal yb) {
        poly << QPointF(x, ya + h) << QPointF(x + h, ya + e) << QPointF(x + h, yb - e)
             << QPointF(x, yb - h) << QPointF(x - h, yb - e) << QPointF(x - h, ya + e);
    };
    switch (s) {
    case 0:
        horizontal(y0);
        break;
    case 1:
        vertical(x1, y0, ym);
        break;
    case 2:
        vertical(x1, ym, y1);
        break;
    case 3:
        horizontal(y1);
        break;
    case 4:
        vertical(x0, ym, y1);
        break;
    case 5:
        vertical(x0, y0, ym);
        break;
    default:
        horizontal(ym);
        break;
    }
    QPainterPath p;
    p.addPolygon(poly);
    p.closeSubpath();
    return p;
}

} // namespace

TCVImageList::TCVImageList(int largeur, int hauteur, QColor couleur)
    : m_largeur(largeur), m_hauteur(hauteur), m_couleur(couleur) {}

void TCVImageList::Draw(QPainter& p, int index, const QPoint& position) const {
    // The blank, and the -1 that IndexGlyphe gives for a space or an unknown character, draw
    // nothing: the cell keeps its background.
    if (index < 0 || index >= Count() || index == 10) {
        return;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_couleur);
    // Two pixels less than the cell: paintEvent draws from y = 1, so one pixel stays free above
    // and below.
    const QRectF cellule(position.x(), position.y(), m_largeur, m_hauteur - 2);
    // Stroke thickness: 3 for a cell 18 wide, and no less than 2 on narrow cells so that the
    // segments stay readable.
    const qreal e = qMax<qreal>(2.0, m_largeur / 6.0);
    if (index <= 9) {
        const QRectF r = cellule.adjusted(e / 2, 0, -e / 2, 0);
        for (int s = 0; s < 7; ++s) {
            // Bit s of the mask lights segment s: the digit 1 is 0b0000110, so segments 1 and 2,
            // the two on the right.
            if (kSegments[index] & (1 << s)) {
                p.drawPath(Segment(r, s, e));
            }
        }
    } else {
        const qreal d = e * 1.1;
        const qreal cx = cellule.center().x();
        if (index == 13) {
            p.drawEllipse(QPointF(cx, cellule.top() + cellule.height() * 0.33), d / 2, d / 2);
            p.drawEllipse(QPointF(cx, cellule.top() + cellule.height() * 0.70), d / 2, d / 2);
        } else {
            p.drawEllipse(QPointF(cx, cellule.bottom() - d / 2), d / 2, d / 2);
            // The comma is the full stop plus a narrow tail that starts at the dot's centre and
            // ends half a dot below the cell.
            if (index == 12) {
                p.drawRect(QRectF(cx, cellule.bottom() - d / 2, d / 3, d));
            }
        }
    }
    p.restore();
}

TCVDIGIT::TCVDIGIT(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CVDIGIT"));
    resize(105, 105);
    // Qt erases nothing before paintEvent, which therefore has to fill the background itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Its size is its text's: a layout must not stretch it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TCVDIGIT::sizeHint() const {
    if (!m_images) {
        return {105, 105};
    }
    // An empty text counts as one character, so the hint keeps a usable width.
    return {int(qMax<qsizetype>(1, m_texte.size())) * m_images->Width(), m_images->Height()};
}

int TCVDIGIT::IndexGlyphe(QChar c) {
    if (c >= u'0' && c <= u'9') {
        return c.unicode() - u'0';
    }
    switch (c.unicode()) {
    case u'.':
        return 11;
    case u',':
        return 12;
    case u':':
        return 13;
    default:
        return -1;
    }
}

std::shared_ptr<const TCVImageList> TCVDIGIT::GlyphesParDefaut(int hauteur) {
    // Cells are three fifths as wide as they are high: a height of 30 gives a width of 18.
    return std::make_shared<const TCVImageList>(qMax(6, hauteur * 3 / 5), hauteur,
                                                QColor(255, 191, 0));
}

void TCVDIGIT::setText(const QString& texte) {
    if (texte == m_texte) {
        return;
    }
    m_texte = texte;
    Dimensionner();
    update();
}

void TCVDIGIT::setColor(const QColor& couleur) {
    if (couleur != m_fond) {
        m_fond = couleur;
        update();
    }
}

void TCVDIGIT::setImageList(std::shared_ptr<const TCVImageList> images) {
    m_images = std::move(images);
    if (m_images) {
        // Room for the whole list, 14 cells; this size remains while the text is empty, since
        // Dimensionner then returns without resizing.
        resize(m_images->Count() * m_images->Width(), m_images->Height());
    }
    Dimensionner();
    updateGeometry();
    update();
}

void TCVDIGIT::Dimensionner() {
    if (!m_images || m_texte.isEmpty()) {
        return;
    }
    updateGeometry();
    const int largeur = int(m_texte.size()) * m_images->Width();
    // Read before resizing, because it is the edge to keep. QRect::right() is left + width - 1,
    // hence the + 1 below: with the edge at 99 and a width of 36, x becomes 64.
    const int droite = geometry().right();
    if (m_alignement & Qt::AlignRight) {
        setGeometry(droite - largeur + 1, y(), largeur, m_images->Height());
    } else {
        resize(largeur, m_images->Height());
    }
}

void TCVDIGIT::paintEvent(QPaintEvent*) {
    ++m_dessins;
    QPainter p(this);
    // A text of another length repaints the whole widget; at equal length, filling each cell just
    // before its glyph is enough to wipe the old one.
    if (!m_images || m_texte.size() != m_dernier.size()) {
        p.fillRect(rect(), m_fond);
    }
    if (m_images) {
        const int w = m_images->Width();
        for (int i = 0; i < m_texte.size(); ++i) {
            p.fillRect(QRect(i * w, 0, w, height()), m_fond);
            m_images->Draw(p, IndexGlyphe(m_texte[i]), QPoint(i * w, 1));
        }
    }
    m_dernier = m_texte;
}

#include "moc_UCVDIGIT.cpp"
