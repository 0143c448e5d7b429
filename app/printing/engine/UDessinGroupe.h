#pragma once

#include <QColor>
#include <QGlyphRun>
#include <QLineF>
#include <QList>
#include <QPen>
#include <QPointF>
#include <QRawFont>
#include <QTransform>

#include <array>
#include <vector>

class QPainter;

// Lines of text and frames held back while a PDF page is drawn, then drawn together: the PDF
// writer wraps every text it is given in a text object and its state, and a table's page gave
// it one per cell. Held back, a run of controls makes one text object per font.
//
// Only one colour is held at a time, so what is drawn together is of one colour; frames are
// drawn first and texts over them, as each text is over the frames it meets. Anything else
// drawn must call Vider first.
class TDessinGroupe {
public:
    // Set while a control that draws only texts and frames is drawn.
    void Differer(bool oui) { m_differer = oui; }

    // Takes the glyphs (places from the painter's origin) to draw later with the painter's pen
    // and state, or false: the caller draws them now.
    bool Texte(QPainter& p, const QGlyphRun& run, const QPointF* places);
    // The same for a frame's sides, drawn with the painter's pen.
    bool Traits(QPainter& p, const QLineF* traits, int n);

    // Draws what was held back, in the state it was taken in.
    void Vider(QPainter& p);

private:
    bool Accepter(QPainter& p, const QColor& couleur);

    struct TPolice {
        QRawFont police;
        QGlyphRun::GlyphRunFlags drapeaux;
        QList<quint32> glyphes;
        QList<QPointF> places;
        bool seul = false;
    };
    struct TCadre {
        QPen stylo;
        std::array<QLineF, 4> traits;
        int n = 0;
    };
    std::vector<TPolice> m_polices;
    std::vector<TCadre> m_cadres;
    QColor m_couleur;
    QPen m_styloTexte;
    QTransform m_transformee;
    bool m_differer = false;
    bool m_vide = true;
};
