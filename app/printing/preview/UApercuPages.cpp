/*
 * Shows one page of a page store as a picture inside a scroll area. A change of store, page or
 * zoom ends in Repeindre, which draws the page into a pixmap of the zoomed size, hands it to the
 * image widget, lays the widgets out with Placer and emits Repeint. A second widget lies over the
 * picture and receives the mouse, so that eventFilter can turn drags into scroll bar moves. At the
 * end of the scroll range the wheel only emits TournerPage; the receiver has to change the page.
 */
#include "UApercuPages.h"

#include "UPagesEtat.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

// The sheet drawn white with a thin frame; the page's picture on it.
class TImagePage : public QWidget {
public:
    explicit TImagePage(QWidget* parent) : QWidget(parent) {}
    QPixmap rendu;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawPixmap(0, 0, rendu);
        p.setPen(Qt::darkGray);
        // An outline one pixel wide is drawn one pixel beyond the rectangle's width and height, so
        // without the -1 the right and bottom edges would fall outside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

} // namespace

TApercuPages::TApercuPages(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("QRPreview1"));
    setBackgroundRole(QPalette::Dark);
    // Placer sets the content's size itself; automatic resizing would override it.
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto contenu = std::make_unique<QWidget>();
    m_contenu = contenu.get();
    m_image = new TImagePage(m_contenu);
    m_image->setObjectName(QStringLiteral("ImagePage"));
    m_forme = new QWidget(m_contenu);
    m_forme->setObjectName(QStringLiteral("Shape2"));
    m_forme->setCursor(Qt::OpenHandCursor);
    // Moves must also arrive with no button down, because eventFilter uses them to follow the
    // pointer.
    m_forme->setMouseTracking(true);
    m_forme->installEventFilter(this);
    // The scroll area takes ownership here; m_contenu stays as a plain pointer to the same widget.
    setWidget(contenu.release());
    setFocusPolicy(Qt::StrongFocus);
}

TApercuPages::~TApercuPages() = default;

// A null store is accepted: Repeindre then shows a blank sheet.
void TApercuPages::DefinirPages(TPagesEtat* pages) {
    m_pages = pages;
    m_page = 1;
    Repeindre();
}

void TApercuPages::DefinirZoom(int zoom) {
    m_zoom = zoom;
    Repeindre();
}

void TApercuPages::DefinirNumeroPage(int page) {
    m_page = page;
    Repeindre();
}

QSize TApercuPages::TaillePagePixels(int zoom) const {
    // Without a store the sheet has the size of A4 portrait.
    const QSizeF mm = m_pages ? m_pages->TailleMm() : QSizeF(210, 297);
    // The zoom is applied to the resolution: at 96 dpi a zoom of 50 measures the page at 48 dpi.
    const double dpi = logicalDpiX() * zoom / 100.0;
    return QSize(qRound(etat::MmVersPoints(mm.width(), dpi)),
                 qRound(etat::MmVersPoints(mm.height(), dpi)));
}

void TApercuPages::AjusterLargeur() {
    // Room for the vertical scroll bar is kept whether it is showing or not, so the fit does not
    // depend on it. With a view of 1000, a bar of 16 and a page 794 pixels wide at 100 %, the zoom
    // is 976 * 100 / 794 = 122.
    const int marge = verticalScrollBar()->sizeHint().width() + 8;
    const QSize cent = TaillePagePixels(100);
    if (cent.width() > 0) {
        DefinirZoom(std::max(1, (viewport()->width() - marge) * 100 / cent.width()));
    }
}

void TApercuPages::AjusterPage() {
    const QSize cent = TaillePagePixels(100);
    if (cent.width() > 0 && cent.height() > 0) {
        // The divisions round down, so the page stays inside the view. A view of 808 x 608 and a
        // page of 800 x 1000 give 100 for the width and 60 for the height; the smaller one, 60,
        // shows the whole page.
        const int zl = (viewport()->width() - 8) * 100 / cent.width();
        const int zh = (viewport()->height() - 8) * 100 / cent.height();
        DefinirZoom(std::max(1, std::min(zl, zh)));
    }
}

void TApercuPages::Repeindre() {
    const QSize taille = TaillePagePixels(m_zoom);
    QPixmap rendu(taille);
    rendu.fill(Qt::white);
    if (m_pages && m_pages->Page(m_page)) {
        // The painter lives only in this block, so it has finished with the pixmap before the
        // pixmap is copied to the image widget.
        QPainter p(&rendu);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The pixmap has the screen's resolution: scale it to the zoom.
        p.scale(m_zoom / 100.0, m_zoom / 100.0);
        m_pages->DessinerPage(p, m_page);
    }
    static_cast<TImagePage*>(m_image)->rendu = rendu;
    // Placer reads the image's size, so the resize has to come first.
    m_image->resize(taille);
    Placer();
    m_image->update();
    emit Repeint();
}

void TApercuPages::Placer() {
    const QSize vue = viewport()->size();
    const QSize page = m_image->size();
    // Centred when narrower or lower than the view, else from the corner.
    const int gauche = page.width() < vue.width() ? (vue.width() - page.width()) / 2 : 0;
    const int haut = page.height() < vue.height() ? (vue.height() - page.height()) / 2 : 0;
    // The content is never smaller than the view, which leaves room for centring; it outgrows the
    // view only when the page does.
    m_contenu->resize(std::max(vue.width(), page.width()), std::max(vue.height(), page.height()));
    m_image->move(gauche, haut);
    m_forme->setGeometry(m_image->geometry().adjusted(2, 2, -4, -4));
    m_forme->raise();
}

void TApercuPages::resizeEvent(QResizeEvent* e) {
    QScrollArea::resizeEvent(e);
    Placer();
}

void TApercuPages::wheelEvent(QWheelEvent* e) {
    QScrollBar* v = verticalScrollBar();
    const int delta = e->angleDelta().y();
    // A page that fits the view has equal minimum and maximum, so there each wheel step turns the
    // page at once.
    if (delta < 0 && v->value() >= v->maximum()) {
        emit TournerPage(+1);
        e->accept();
        return;
    }
    if (delta > 0 && v->value() <= v->minimum()) {
        emit TournerPage(-1);
        e->accept();
        return;
    }
    QScrollArea::wheelEvent(e);
}

// Drag to scroll: the start point is where the mouse last moved over the page; while dragging
// each scroll bar moves by start − current on its axis.
bool TApercuPages::eventFilter(QObject* o, QEvent* e) {
    // The scroll area also watches its own content widget; those events must reach the base class.
    if (o != m_forme) {
        return QScrollArea::eventFilter(o, e);
    }
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::LeftButton) {
            m_glisse = true;
            m_depart = m_dernier = m->position().toPoint();
            m_forme->setCursor(Qt::ClosedHandCursor);
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(e);
        const QPoint ici = m->position().toPoint();
        if (!m_glisse) {
            m_depart = ici;
            break;
        }
        // Positions are on the shape, which moves with the page: scrolling by the difference
        // from the press point keeps the page under the hand.
        if (ici.x() != m_dernier.x()) {
            // Press at x 100, then a move at 90: the bar goes up by 10 and the page shifts left by
            // 10, which puts the pointer over 100 again.
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() + m_depart.x() -
                                            ici.x());
        }
        if (ici.y() != m_dernier.y()) {
            verticalScrollBar()->setValue(verticalScrollBar()->value() + m_depart.y() - ici.y());
        }
        m_dernier = ici;
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (m_glisse) {
            m_glisse = false;
            m_forme->setCursor(Qt::OpenHandCursor);
            return true;
        }
        break;
    default:
        break;
    }
    return QScrollArea::eventFilter(o, e);
}

#include "moc_UApercuPages.cpp"
