#pragma once

#include "UBandeEtat.h"
#include "UEtatCommun.h"
#include "UPdfArchive.h"
#include "USourceEtat.h"

#include <QFont>
#include <QMarginsF>
#include <QPageLayout>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TPagesEtat;
class QPainter;
class QPicture;

// A banded report: the layout a document builds (in millimetres), and its preparation into
// pages. Lines come from the data set, or, without one, from the need-data event.
class TEtat {
public:
    enum class TPapier { A4, A3 };

    TEtat();
    ~TEtat();
    TEtat(const TEtat&) = delete;
    TEtat& operator=(const TEtat&) = delete;

    QString titre;
    // Said by its PDF about itself; the title defaults to `titre`.
    TMetaDonneesPdf metadonnees;
    TPapier papier = TPapier::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QFont police;
    QMarginsF margesMm{10, 10, 10, 10};
    // The rows of the detail lines (not owned); none: the need-data event is asked.
    TSourceEtat* source = nullptr;
    // Before the preparation starts (running totals are reset here).
    std::function<void(TEtat&)> AvantImpression;
    // Before each detail line when there is no data set: true when one more line follows.
    std::function<bool(TEtat&)> BesoinDonnees;
    // "preview": receives the page store and the function that prepares the pages into it; the
    // program shows its preview window there. Without it, Previsualiser only prepares.
    std::function<void(TPagesEtat& pages, const std::function<void()>& preparer)> DemandeApercu;
    // Drawn straight into a PDF, a band's plain texts and frames are drawn together (fewer
    // text objects, the same pixels); off, each is drawn as it comes.
    bool dessinsGroupes = true;

    TBande& AjouterBande(TTypeBande type, double hauteurMm);
    // A group: its header, grouped on `expression` ("QPrint.code_art"); groups added later
    // nest inside earlier ones.
    TBande& AjouterGroupe(const QString& expression, double hauteurMm);
    // The footer closing the group of `entete`.
    TBande& AjouterPiedGroupe(TBande& entete, double hauteurMm);
    // A band printed right after `parent`.
    TBande& AjouterEnfant(TBande& parent, double hauteurMm);
    const std::vector<std::unique_ptr<TBande>>& Bandes() const { return m_bandes; }

    QSizeF TaillePapierMm() const;

    // During preparation: the page being filled and the number of the last detail line.
    int PageCourante() const { return m_page; }
    int NumeroLigne() const { return m_ligne; }
    // During preparation: the room left on the page for the band about to print (its
    // before-print event may make the band fit it).
    double PlaceRestanteMm() const { return m_placeRestante; }
    // A field of the current row (invalid without a data set or for an unknown field).
    QVariant Valeur(const QString& champ) const;

    // Prepares every page into `pages`; `progression` is called after each page.
    void Preparer(TPagesEtat& pages, const std::function<void(int page)>& progression = {});
    // Prepares the pages and hands them to the preview (DemandeApercu).
    void Previsualiser(TPagesEtat& pages);
    // For a document that is not previewed: the pages are drawn straight into the PDF file
    // as they are laid out, none is kept; `pages` gives the file its set-up (title, sheet).
    // False (with the reason) when the file could not be written. `avantPublication`, when
    // given, is asked once every page is drawn: false leaves no file at `chemin`.
    bool PreparerPdf(TPagesEtat& pages, const QString& chemin, QString* erreur = nullptr,
                     QString* erreurAnglaise = nullptr,
                     const std::function<bool()>& avantPublication = {});
    // The number of pages the last PreparerPdf drew.
    int PagesDessinees() const { return m_pagesDessinees; }

private:
    class Preparation;
    std::vector<std::unique_ptr<TBande>> m_bandes;
    int m_page = 0;
    int m_ligne = 0;
    double m_placeRestante = 0;
    int m_pagesDessinees = 0;
};
