#pragma once

#include <QColor>
#include <QWidget>

#include <memory>

// A list of glyph pictures of one size, drawn as vector shapes so that they stay crisp at any
// scale: 0..9 the digits, 10 a blank, 11 ".", 12 ",", 13 ":".
class TCVImageList {
public:
    TCVImageList(int largeur, int hauteur, QColor couleur);
    int Count() const { return 14; }
    int Width() const { return m_largeur; }
    int Height() const { return m_hauteur; }
    QColor Couleur() const { return m_couleur; }
    void Draw(QPainter& p, int index, const QPoint& position) const;

private:
    int m_largeur;
    int m_hauteur;
    QColor m_couleur;
};

// The digital clock: a text drawn with the pictures of an image list instead of a font.
class TCVDIGIT : public QWidget {
    Q_OBJECT
public:
    explicit TCVDIGIT(QWidget* parent = nullptr);

    // Setting another text repaints the control; the same text does nothing.
    void setText(const QString& texte);
    QString text() const { return m_texte; }
    void setColor(const QColor& couleur);
    QColor color() const { return m_fond; }
    // With Qt::AlignRight the right edge stays in place when the width changes.
    void setAlignment(Qt::Alignment alignement) { m_alignement = alignement; }
    void setImageList(std::shared_ptr<const TCVImageList> images);
    const TCVImageList* imageList() const { return m_images.get(); }

    // The glyph of a character: 0..9 for the digits, 11 ".", 12 ",", 13 ":", -1 otherwise.
    static int IndexGlyphe(QChar c);
    // Our glyphs, amber on black, `hauteur` pixels high.
    static std::shared_ptr<const TCVImageList> GlyphesParDefaut(int hauteur);
    // Paintings done so far (to check that an unchanged text costs nothing).
    int NombreDessins() const { return m_dessins; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Dimensionner();

    QString m_texte;
    QString m_dernier;
    QColor m_fond = Qt::black;
    Qt::Alignment m_alignement = Qt::AlignLeft;
    std::shared_ptr<const TCVImageList> m_images;
    int m_dessins = 0;
};
