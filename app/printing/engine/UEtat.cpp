/*
 * Lays a report out band by band, either recording each page as a picture for the preview or
 * drawing it straight on a PDF device. A Preparation holds one run: Executer walks the rows, opens
 * and closes groups as their keys change, and sends each band to Imprimer. Imprimer sizes the
 * band, changes page when it does not fit, then feeds the sums, draws the controls and moves down
 * the page. The page number, line number and remaining room are kept in the report itself, so
 * events and controls can read them while the run advances. Both outputs share the same layout
 * code and differ only in where the painter draws.
 */
#include "UEtat.h"

#include "UMesuresTexte.h"
#include "UPagesEtat.h"

#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPicture>

#include <optional>

TEtat::TEtat() {
    police.setFamily(QStringLiteral("DejaVu Sans"));
    police.setPointSizeF(9);
}

TEtat::~TEtat() = default;

// Bands are held by pointer, so a reference returned here stays valid when later bands make the
// vector grow.
TBande& TEtat::AjouterBande(TTypeBande type, double hauteurMm) {
    m_bandes.push_back(std::make_unique<TBande>(type, hauteurMm));
    return *m_bandes.back();
}

TBande& TEtat::AjouterGroupe(const QString& expression, double hauteurMm) {
    TBande& b = AjouterBande(TTypeBande::EnTeteGroupe, hauteurMm);
    b.DefinirExpressionGroupe(expression);
    return b;
}

// The footer is reached through its header when groups close, so the link made here is what gets
// it printed.
TBande& TEtat::AjouterPiedGroupe(TBande& entete, double hauteurMm) {
    TBande& b = AjouterBande(TTypeBande::PiedGroupe, hauteurMm);
    entete.m_pied = &b;
    return b;
}

// The new band goes to the end of the parent's chain: children added to the same parent print in
// the order they were added.
TBande& TEtat::AjouterEnfant(TBande& parent, double hauteurMm) {
    TBande& b = AjouterBande(TTypeBande::Enfant, hauteurMm);
    TBande* dernier = &parent;
    while (dernier->m_enfant) {
        dernier = dernier->m_enfant;
    }
    dernier->m_enfant = &b;
    return b;
}

QSizeF TEtat::TaillePapierMm() const {
    const QSizeF s = papier == TPapier::A3 ? QSizeF(297, 420) : QSizeF(210, 297);
    return orientation == QPageLayout::Landscape ? s.transposed() : s;
}

QVariant TEtat::Valeur(const QString& champ) const {
    return source ? source->Valeur(champ) : QVariant();
}

// One run of the preparation: the page being recorded (or drawn straight on a device) and
// where the next band goes.
class TEtat::Preparation {
public:
    // `direct`: the pages are drawn on it as they are laid out, none is kept in `pages`.
    Preparation(TEtat& e, TPagesEtat& pages, const std::function<void(int)>& progression,
                QPagedPaintDevice* direct = nullptr)
        : m_e(e), m_pages(pages), m_progression(progression),
          m_lire([&e](const QString& champ) { return e.Valeur(champ); }), m_direct(direct) {}

    // False when the device could not be drawn on.
    bool Executer() {
        // The counters and sums belong to the report and its controls, not to the run, so they
        // start again here; otherwise a second preparation would go on from the first one's
        // totals.
        m_e.m_page = 0;
        m_e.m_ligne = 0;
        for (const auto& b : m_e.m_bandes) {
            for (const auto& c : b->Controles()) {
                if (auto* x = dynamic_cast<TExpression*>(c.get())) {
                    x->Reinitialiser();
                }
            }
            // Groups nest in the order they were added: index 0 is the outermost, and the key
            // lists follow the same order.
            if (b->type == TTypeBande::EnTeteGroupe) {
                m_groupes.push_back(b.get());
            }
        }
        // Runs before the paper size is read and the first page opened, so what it changes there
        // holds from page one. The list of groups is already taken.
        if (m_e.AvantImpression) {
            m_e.AvantImpression(m_e);
        }
        m_pages.Commencer(m_e.TaillePapierMm(), QPicture().logicalDpiY());
        OuvrirPage();
        TBande* detail = Premiere(TTypeBande::Detail);
        if (m_e.source) {
            ParcourirSource(detail);
        } else if (m_e.BesoinDonnees) {
            ParcourirBesoinDonnees(detail);
        }
        Imprimer(Premiere(TTypeBande::Resume));
        FermerPage();
        bool dessine = true;
        if (m_direct) {
            // The painter must end before the caller finishes the document. A failed begin or page
            // change is only reported here, after the whole layout has run.
            dessine = m_ok && m_peintre && m_peintre->end();
            m_peintre.reset();
        }
        m_pages.Terminer();
        return dessine;
    }

    int PagesDessinees() const { return m_pagesDessinees; }

private:
    TBande* Premiere(TTypeBande type) const {
        for (const auto& b : m_e.m_bandes) {
            if (b->type == type) {
                return b.get();
            }
        }
        return nullptr;
    }

    QVariantList Cles() const {
        QVariantList cles;
        for (TBande* g : m_groupes) {
            cles << g->CleGroupe(m_lire);
        }
        return cles;
    }

    // Gives the outermost group whose key changed, or the number of groups when none did. From {A,
    // 1} to {A, 2} it gives 1; from {A, 1} to {B, 1} it gives 0, so the inner group starts again
    // too although its own key is the same. Both lists must have one key per group.
    static int PremierChangement(const QVariantList& avant, const QVariantList& apres) {
        for (int g = 0; g < avant.size(); ++g) {
            if (avant[g] != apres[g]) {
                return g;
            }
        }
        return int(avant.size());
    }

    void Entetes(int depuis) {
        for (int g = depuis; g < int(m_groupes.size()); ++g) {
            Imprimer(m_groupes[size_t(g)]);
        }
    }

    // Inner groups close before the ones around them, the reverse of the headers. A group without
    // a footer passes null, which Imprimer ignores.
    void Pieds(int jusqua) {
        for (int g = int(m_groupes.size()) - 1; g >= jusqua; --g) {
            Imprimer(m_groupes[size_t(g)]->Pied());
        }
    }

    // Rows by position, so a group closes on its own last row, before the next is current.
    void ParcourirSource(TBande* detail) {
        TSourceEtat& s = *m_e.source;
        const int n = s.NombreLignes();
        QVariantList cles;
        for (int i = 0; i < n; ++i) {
            s.Positionner(i);
            const QVariantList nouvelles = Cles();
            Entetes(i == 0 ? 0 : PremierChangement(cles, nouvelles));
            cles = nouvelles;
            Imprimer(detail, true);
            // The last row closes every group, hence 0. Otherwise the next row's keys are read
            // ahead and the source is put back on row i, so that footers read the row that ends
            // the group. With keys 5, 5, 7, the first row closes nothing and the second closes the
            // group.
            int ferme = 0;
            if (i + 1 < n) {
                s.Positionner(i + 1);
                const QVariantList suivantes = Cles();
                s.Positionner(i);
                ferme = PremierChangement(cles, suivantes);
            }
            Pieds(ferme);
        }
    }

    // Without a data set the next line is only known once asked for: a group closes when the
    // line after it has been announced.
    void ParcourirBesoinDonnees(TBande* detail) {
        bool premier = true;
        QVariantList cles;
        while (m_e.BesoinDonnees(m_e)) {
            const QVariantList nouvelles = Cles();
            int change = 0;
            if (!premier) {
                change = PremierChangement(cles, nouvelles);
                Pieds(change);
            }
            Entetes(change);
            cles = nouvelles;
            Imprimer(detail, true);
            premier = false;
        }
        // When no line was ever announced, no header was printed, so no footer is either.
        if (!premier) {
            Pieds(0);
        }
    }

    QFont Police(const TControle& c) {
        const QFont& demandee = c.police ? *c.police : m_e.police;
        // The same font object for a control's every print: fonts that share their data
        // compare at once in the measures kept for the preparation.
        TPoliceControle& p = m_polices[&c];
        // Compared at each print, since an event may have given the control or the report another
        // font in the meantime.
        if (!p.demandee || !(*p.demandee == demandee)) {
            p.demandee = demandee;
            p.police = demandee;
            // Unhinted metrics scale evenly from the recording resolution to the printer's.
            p.police.setHintingPreference(QFont::PreferNoHinting);
        }
        return p.police;
    }

    TContexteImpression Contexte() {
        return TContexteImpression{m_e, m_image, m_dpi, m_lire, &m_mesures};
    }

    void OuvrirPage() {
        // Layouts are measured and laid out at the recording resolution in either case, so a
        // page drawn straight is the page the preview shows.
        m_image = QPicture();
        m_dpi = m_image.logicalDpiY();
        if (m_direct) {
            if (!m_peintre) {
                // One painter serves the whole document. Beginning it already gives the first
                // page, so newPage is only asked for from the second on.
                m_peintre = std::make_unique<QPainter>();
                m_ok = m_peintre->begin(m_direct);
                m_peintre->setRenderHint(QPainter::Antialiasing);
                m_peintre->setRenderHint(QPainter::TextAntialiasing);
            } else if (m_ok && !m_direct->newPage()) {
                m_ok = false;
            }
            // Paired with the restore in FermerPage; without it the scale and margin shift would
            // pile up from page to page.
            m_peintre->save();
            // Layout coordinates are used unchanged on any device: at 1200 dpi over a 96 dpi
            // layout the scale is 12.5.
            const double echelle = m_direct->logicalDpiY() / m_dpi;
            m_peintre->scale(echelle, echelle);
        } else {
            m_peintre = std::make_unique<QPainter>(&m_image);
            m_peintre->setRenderHint(QPainter::Antialiasing);
            m_peintre->setRenderHint(QPainter::TextAntialiasing);
        }
        // Bands lie between the side margins: their controls are placed from the left one.
        m_peintre->translate(etat::MmVersPoints(m_e.margesMm.left(), m_dpi), 0);
        // Counted before the headers print, so they show their own page's number.
        ++m_e.m_page;
        const QSizeF taille = m_e.TaillePapierMm();
        m_y = m_e.margesMm.top();
        m_bas = taille.height() - m_e.margesMm.bottom();
        // Room for the footer is taken off in advance: with a 297 mm page, a 10 mm margin and a 12
        // mm footer, bands stop at 275 mm.
        if (TBande* pied = Premiere(TTypeBande::PiedPage); pied && pied->visible) {
            m_bas -= pied->hauteur;
        }
        // While this is set Imprimer never changes page; a header too tall for the page would
        // otherwise open new pages without end.
        m_dansEntete = true;
        Imprimer(Premiere(TTypeBande::EnTetePage));
        if (m_e.m_page == 1) {
            Imprimer(Premiere(TTypeBande::Titre));
        }
        Imprimer(Premiere(TTypeBande::EnTeteColonnes));
        m_dansEntete = false;
        m_vierge = true;
    }

    void FermerPage() {
        if (!m_peintre) {
            return;
        }
        if (TBande* pied = Premiere(TTypeBande::PiedPage); pied && pied->visible) {
            m_dansEntete = true;
            // The footer sits at the foot of the page, however far down the bands reached.
            m_y = m_e.TaillePapierMm().height() - m_e.margesMm.bottom() - pied->hauteur;
            Imprimer(pied);
            m_dansEntete = false;
        }
        if (m_direct) {
            m_mesures.Groupe().Vider(*m_peintre);
            m_peintre->restore();
            ++m_pagesDessinees;
        } else {
            // The recording is complete only once its painter has ended, so this comes before the
            // picture is handed over.
            m_peintre->end();
            m_peintre.reset();
            m_pages.AjouterPage(m_image);
        }
        if (m_progression) {
            m_progression(m_e.m_page);
        }
    }

    // Prints a band, then its chain of children. A band that is null, hidden or refused by its
    // event prints nothing, and its children are skipped with it.
    void Imprimer(TBande* b, bool detail = false) {
        if (!b || !b->visible) {
            return;
        }
        if (detail) {
            ++m_e.m_ligne;
        }
        bool imprimer = true;
        // Set before the event, which can use it to decide whether to force a new page.
        m_e.m_placeRestante = m_bas - m_y;
        if (b->AvantImpression) {
            b->AvantImpression(*b, imprimer);
        }
        if (!imprimer) {
            if (detail) {
                // A refused line takes back its number and, as the return comes before the sums,
                // is not added to them.
                --m_e.m_ligne;
            }
            return;
        }
        TContexteImpression ctx = Contexte();
        // Stretching controls are measured first; the others are prepared once the band's
        // page is known (page numbers) and the line is counted in the sums.
        double h = b->hauteur;
        for (const auto& c : b->Controles()) {
            if (c->visible && c->Etirable()) {
                c->Preparer(ctx);
                // The band grows to its lowest stretching control: a memo placed at 1 mm and
                // needing 14 mm makes a 6 mm band 15 mm tall.
                h = std::max(h, c->cadre.y() + c->HauteurNecessaire(ctx, Police(*c)));
            }
        }
        if (!m_dansEntete) {
            // The small tolerance keeps rounding in the added heights from pushing out a band that
            // exactly fills the page.
            const bool deborde = m_y + h > m_bas + 1e-6;
            // On a page holding only its headers the band prints even if it is too tall or asks
            // for a new page, which avoids blank pages and endless page changes.
            if (!m_vierge && (b->forcerNouvellePage || deborde)) {
                // The context still holds: the next page is recorded on the same picture object.
                FermerPage();
                OuvrirPage();
            }
        }
        // Every band's controls take the line in, so totals in footers and the summary build up.
        // It comes after the page change, so headers of the new page do not count this line yet,
        // and before the detail's own texts, which do.
        if (detail) {
            for (const auto& autre : m_e.m_bandes) {
                for (const auto& c : autre->Controles()) {
                    c->Accumuler(m_lire);
                }
            }
        }
        for (const auto& c : b->Controles()) {
            if (c->visible && !c->Etirable()) {
                c->Preparer(ctx);
            }
        }
        TDessinGroupe& groupe = m_mesures.Groupe();
        for (const auto& c : b->Controles()) {
            if (c->visible) {
                // Drawn straight into a PDF, plain texts and frames wait for the next ones.
                const bool differe = m_direct && m_e.dessinsGroupes && c->DessinDifferable();
                if (!differe) {
                    // What was held back is drawn first, so that this control lies over the
                    // earlier ones as their order asks.
                    groupe.Vider(*m_peintre);
                }
                groupe.Differer(differe);
                c->Dessiner(*m_peintre, ctx, Police(*c), m_y, h);
                groupe.Differer(false);
            }
        }
        groupe.Vider(*m_peintre);
        for (const auto& c : b->Controles()) {
            c->ApresImpression();
        }
        m_y += h;
        if (!m_dansEntete) {
            m_vierge = false;
        }
        // A child is a band of its own: it is not counted as a line and may fall on the next page.
        Imprimer(b->Enfant());
    }

    TEtat& m_e;
    TPagesEtat& m_pages;
    const std::function<void(int)>& m_progression;
    TExpressionEtat::Lecteur m_lire;
    std::vector<TBande*> m_groupes;
    // Reassigned in place for each page, never replaced by another object, because contexts hold a
    // reference to it. When drawing direct it only serves for measuring.
    QPicture m_image;
    std::unique_ptr<QPainter> m_peintre;
    double m_dpi = 96;
    double m_y = 0;
    // Lowest point a band may reach, in millimetres from the top of the paper, like m_y.
    double m_bas = 0;
    bool m_dansEntete = false;
    bool m_vierge = true;
    QPagedPaintDevice* m_direct = nullptr;
    TMesuresTexte m_mesures;
    struct TPoliceControle {
        std::optional<QFont> demandee;
        QFont police;
    };
    QHash<const TControle*, TPoliceControle> m_polices;
    bool m_ok = true;
    int m_pagesDessinees = 0;
};

void TEtat::Preparer(TPagesEtat& pages, const std::function<void(int)>& progression) {
    pages.titre = titre;
    pages.metadonnees = metadonnees;
    pages.metadonnees.Completer({titre, {}, {}, {}, {}});
    Preparation(*this, pages, progression).Executer();
}

bool TEtat::PreparerPdf(TPagesEtat& pages, const QString& chemin, QString* erreur,
                        QString* erreurAnglaise, const std::function<bool()>& avantPublication) {
    pages.titre = titre;
    pages.metadonnees = metadonnees;
    pages.metadonnees.Completer({titre, {}, {}, {}, {}});
    pages.Commencer(TaillePapierMm(), QPicture().logicalDpiY());
    int dessinees = 0;
    const bool ecrit = pages.EcrirePdf(
        chemin,
        [&](QPagedPaintDevice& pdf) {
            Preparation p(*this, pages, {}, &pdf);
            const bool ok = p.Executer();
            dessinees = p.PagesDessinees();
            // The last check is asked only once all pages are drawn; a refusal counts as a
            // failure, and the page count below then stays 0.
            return ok && (!avantPublication || avantPublication());
        },
        erreur, erreurAnglaise);
    m_pagesDessinees = ecrit ? dessinees : 0;
    return ecrit;
}

void TEtat::Previsualiser(TPagesEtat& pages) {
    if (DemandeApercu) {
        // The handler decides when to prepare. The function it receives refers to this report and
        // to the pages, so both must still exist when it is called.
        DemandeApercu(pages, [this, &pages] { Preparer(pages); });
    } else {
        Preparer(pages);
    }
}
