#pragma once

#include "UEtatCommun.h"
#include "UExpression.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QPainter;
class QPaintDevice;
class TEtat;
class TMesuresTexte;

// What a control sees while it prints: the report (page and line numbers, the current row) and
// the device the page is recorded on.
struct TContexteImpression {
    const TEtat& etat;
    QPaintDevice& peripherique;
    double dpi;
    TExpressionEtat::Lecteur lire;
    // Texts already measured and shaped during this preparation; none: each is measured anew.
    TMesuresTexte* mesures = nullptr;
};

enum class TAlignement { Gauche, Centre, Droite };

// Sides of a control's frame.
enum TBordure {
    BordAucun = 0,
    BordHaut = 1,
    BordBas = 2,
    BordGauche = 4,
    BordDroit = 8,
    BordTous = 15
};

// A printable control, placed in its band in millimetres.
class TControle {
public:
    explicit TControle(QRectF cadreMm) : cadre(cadreMm) {}
    virtual ~TControle() = default;
    TControle(const TControle&) = delete;
    TControle& operator=(const TControle&) = delete;

    QRectF cadre;
    QString nom;
    std::optional<QFont> police; // the report's font when absent
    TAlignement alignement = TAlignement::Gauche;
    // Arabic controls: the text runs right to left; the alignment stays on the page's side.
    bool droiteAGauche = false;
    // Long text goes on to further lines instead of being cut at the frame.
    bool retourLigne = false;
    // Without `retourLigne`: a line too long for the frame is drawn smaller, or on two lines
    // when the frame is tall enough, rather than cut; what is printed is never shortened.
    bool ajuster = true;
    bool visible = true;
    QColor couleur = Qt::black;
    int bordures = BordAucun;
    double epaisseurBordureMm = 0.2;
    // The print event: may replace the text about to be printed.
    std::function<void(QString& texte)> SurImpression;

    // Works out the text to print now (the print event runs here, once per print).
    void Preparer(const TContexteImpression& ctx);
    const QString& TexteCourant() const { return m_texte; }
    // The height the control needs in millimetres (stretching memos); its frame's otherwise.
    virtual double HauteurNecessaire(const TContexteImpression& ctx, const QFont& f);
    virtual bool Etirable() const { return false; }
    // Draws the control with its band's top at `hautBandeMm`, the band `hauteurBandeMm` tall.
    virtual void Dessiner(QPainter& p, const TContexteImpression& ctx, const QFont& f,
                          double hautBandeMm, double hauteurBandeMm);
    // Its drawing is only its text and frame, which may then wait to be drawn with the next
    // controls' (TDessinGroupe). A control that draws anything else says no.
    virtual bool DessinDifferable() const;
    // A detail line was printed (aggregates), the control's band was printed (resets).
    virtual void Accumuler(const TExpressionEtat::Lecteur&) {}
    virtual void ApresImpression() {}

protected:
    virtual QString TexteBrut(const TContexteImpression&) { return {}; }
    QString m_texte;
    void DessinerTexte(QPainter& p, const QString& texte, const QRectF& rectMm, double dpi,
                       const QFont& f, bool haut, TMesuresTexte* mesures = nullptr);
    void DessinerBordures(QPainter& p, const QRectF& rectMm, double dpi,
                          TMesuresTexte* mesures = nullptr) const;
    static QRectF VersPoints(const QRectF& mm, double dpi);
    // A line's advance at the layout's resolution; a cell measures the same text several times.
    double Avance(const QString& texte, const QFont& police, TMesuresTexte* mesures = nullptr);

private:
    // The glyphs' ink, read once per font: of the preparation when it keeps measures, else the
    // control's own.
    std::shared_ptr<TMesuresTexte> m_encres;
    QString m_texteAvance;
    std::optional<QFont> m_policeAvance;
    double m_avance = 0;
    bool BesoinDeCoupe(const QString& texte, const QFont& police, const QRectF& r, bool haut,
                       TMesuresTexte* mesures);
};

class TLibelle : public TControle {
public:
    TLibelle(QRectF cadreMm, QString texteLibelle)
        : TControle(cadreMm), texte(std::move(texteLibelle)) {}
    QString texte;

protected:
    QString TexteBrut(const TContexteImpression&) override { return texte; }
};

// Lines of text; a stretching memo makes its band as tall as its lines need.
class TMemo : public TControle {
public:
    explicit TMemo(QRectF cadreMm) : TControle(cadreMm) { retourLigne = true; }
    QStringList lignes;
    bool etirer = false;

    bool Etirable() const override { return etirer; }
    double HauteurNecessaire(const TContexteImpression& ctx, const QFont& f) override;
    void Dessiner(QPainter& p, const TContexteImpression& ctx, const QFont& f, double hautBandeMm,
                  double hauteurBandeMm) override;

protected:
    QString TexteBrut(const TContexteImpression&) override { return lignes.join('\n'); }
};

// A field of the report's rows, numbers through the display mask, dates as dd/mm/yyyy.
class TChampDonnees : public TControle {
public:
    TChampDonnees(QRectF cadreMm, QString nomChamp, QString masqueAffichage = {})
        : TControle(cadreMm), champ(std::move(nomChamp)), masque(std::move(masqueAffichage)) {}
    QString champ;
    QString masque;

protected:
    QString TexteBrut(const TContexteImpression& ctx) override;
};

// An expression such as "sum(QPrint.quantite*QPrint.pu)"; its sums may start again after each
// print of its band. Valeur() is the value last printed.
class TExpression : public TControle {
public:
    TExpression(QRectF cadreMm, const QString& texteExpression, QString masqueAffichage = {});
    QString masque;
    bool reinitialiserApresImpression = false;

    const TExpressionEtat& Expression() const { return m_expression; }
    QVariant Valeur() const { return m_valeur; }
    double ValeurNumerique() const { return NombreDe(m_valeur); }

    void Accumuler(const TExpressionEtat::Lecteur& lire) override;
    void ApresImpression() override;
    void Reinitialiser() { m_expression.Reinitialiser(); }

protected:
    QString TexteBrut(const TContexteImpression& ctx) override;

private:
    TExpressionEtat m_expression;
    QVariant m_valeur;
};

// Data the engine knows: page number, detail line number, today's date, the report's title.
class TDonneeSysteme : public TControle {
public:
    enum Genre { NumeroPage, NumeroLigne, DateDuJour, TitreEtat };
    TDonneeSysteme(QRectF cadreMm, Genre g, QString prefixeTexte = {})
        : TControle(cadreMm), genre(g), prefixe(std::move(prefixeTexte)) {}
    Genre genre;
    QString prefixe;

protected:
    QString TexteBrut(const TContexteImpression& ctx) override;
};

class TImageEtat : public TControle {
public:
    TImageEtat(QRectF cadreMm, QImage img) : TControle(cadreMm), image(std::move(img)) {}
    QImage image;
    bool garderProportions = true;
    void Dessiner(QPainter& p, const TContexteImpression& ctx, const QFont& f, double hautBandeMm,
                  double hauteurBandeMm) override;
};

class TForme : public TControle {
public:
    enum Genre { Rectangle, LigneHorizontale, LigneVerticale, Ellipse };
    TForme(QRectF cadreMm, Genre g) : TControle(cadreMm), genre(g) {}
    Genre genre;
    double epaisseurMm = 0.3;
    QBrush fond = Qt::NoBrush;
    void Dessiner(QPainter& p, const TContexteImpression& ctx, const QFont& f, double hautBandeMm,
                  double hauteurBandeMm) override;
};
