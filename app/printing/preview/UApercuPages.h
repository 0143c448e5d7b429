#pragma once

#include "UPagesEtat.h"

#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QScrollArea>

// The page viewer of the preview (QRPreview1): one page of the page store at a zoom in percent,
// centred when smaller than the view, with the drag shape (Shape2) lying over it.
class TApercuPages : public QScrollArea {
    Q_OBJECT
public:
    explicit TApercuPages(QWidget* parent = nullptr);
    ~TApercuPages() override;

    void DefinirPages(TPagesEtat* pages);
    TPagesEtat* Pages() const { return m_pages; }

    int Zoom() const { return m_zoom; }
    void DefinirZoom(int zoom);
    int NumeroPage() const { return m_page; }
    void DefinirNumeroPage(int page);
    // The zoom that fits the page width, or the whole page, in the view.
    void AjusterLargeur();
    void AjusterPage();

    // Places the page and the drag shape again and redraws.
    void Repeindre();

    // The page image and the drag shape, for the window and for tests.
    QWidget* ImagePage() const { return m_image; }
    QWidget* FormeGlisser() const { return m_forme; }

signals:
    // Wheel past the end of a page: the window turns to the next (+1) or previous (-1) page.
    void TournerPage(int sens);
    // The view was repainted (zoom or page changed).
    void Repeint();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QSize TaillePagePixels(int zoom) const;
    void Placer();

    QPointer<TPagesEtat> m_pages;
    QWidget* m_contenu = nullptr;
    QWidget* m_image = nullptr;
    QWidget* m_forme = nullptr;
    QPixmap m_rendu;
    int m_zoom = 100;
    int m_page = 1;
    bool m_glisse = false;
    QPoint m_depart;
    QPoint m_dernier;
};
