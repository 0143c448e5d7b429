/*
 * Builds the rows of the daily consumption sheet and deals them out page by page with running
 * totals. LignesFeuille turns each kept article into a label and eight rounded figures;
 * TFeuilleJournee then queues these rows, and each call to RemplirPageFeuille removes one page's
 * worth. The totals of a page are stored as the carry that opens the next one, so pages must be
 * filled in printing order.
 */
#include "UFeuilleJournee.h"

#include "UCVMontant.h"
#include "UChamps.h"
#include "UDB.h"
#include "UDocument.h"
#include "UDocumentsJourneeSql.h"
#include "UListeDenrees.h"

#include <cmath>

QString LibelleLigneFeuille(int code, const QString& designation) {
    return QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0')) + QLatin1Char('-') + designation;
}

QString TexteTotalFeuille(int colonne, double valeur) {
    if (colonne == ColEntreesPu || colonne == ColSortiesPu) {
        return QStringLiteral("--     ");
    }
    return FormatMontantBrut(valeur);
}

std::optional<std::deque<TLigneFeuille>>
LignesFeuille(const TListeDenrees& liste, bool mouvementSeul, IProgressionDocument* progression) {
    std::deque<TLigneFeuille> lignes;
    const auto articles = LireArticlesImpression();
    if (progression) {
        progression->Init(int(articles.size()), QStringLiteral("Feuille de consommation"));
    }
    for (const auto& [code, designation] : articles) {
        if (progression) {
            progression->Avancer(1);
            if (progression->Annule()) {
                return std::nullopt;
            }
        }
        const TBilanDenree* b = liste.FindArticle(code);
        if (!b) {
            continue;
        }
        using B = TBilanDenree;
        const B& v = *b;
        // The test looks at the movements, not at what remains: an article that received 5 and
        // issued 5 stays on the sheet although its balance is 0.
        if (mouvementSeul && v[B::QteOuverture] == 0 && v[B::QteEntreeVeille] == 0 &&
            v[B::QteSortieVeille] == 0 && v[B::QteEntreeJour] == 0 && v[B::QteSortieJour] == 0) {
            continue;
        }
        TLigneFeuille l;
        l.code_art = code;
        l.libelle = LibelleLigneFeuille(code, designation);
        const double veille = v.QuantiteVeille();
        // The values are positional and must follow the order of TColonneFeuille.
        l.valeurs = {veille,
                     v[B::QteEntreeJour],
                     v[B::PuMoyenEntree],
                     veille + v[B::QteEntreeJour],
                     v[B::QteSortieJour],
                     v[B::PuMoyenSortie],
                     v[B::ValSortieJour],
                     v.QuantiteRestes()};
        // Rounding comes before the totals: two values of 1.004 print as 1.00 and add up to 2.00,
        // not 2.01.
        for (double& x : l.valeurs) {
            x = MontantImprime(x);
        }
        lignes.push_back(std::move(l));
    }
    return lignes;
}

TPageFeuille TFeuilleJournee::RemplirPageFeuille(int capacite) {
    TPageFeuille page;
    TValeursFeuille totaux{};
    // Empty on the first page, which therefore has no carried line and starts from zero.
    if (m_reportTotaux) {
        totaux = *m_reportTotaux;
        m_reportTotaux.reset();
        std::array<QString, NombreColonnesFeuille> report;
        for (int c = 0; c < NombreColonnesFeuille; ++c) {
            report[size_t(c)] = TexteTotalFeuille(c, totaux[size_t(c)]);
        }
        page.report = report;
    }
    for (int i = 0; i < capacite && !m_lignes.empty(); ++i) {
        const TLigneFeuille l = std::move(m_lignes.front());
        m_lignes.pop_front();
        page.libelles << l.libelle;
        for (int c = 0; c < NombreColonnesFeuille; ++c) {
            page.colonnes[size_t(c)] << FormatMontantBrut(l.valeurs[size_t(c)]);
            // Unit prices are summed too, but TexteTotalFeuille prints dashes in their place.
            totaux[size_t(c)] = MontantImprime(totaux[size_t(c)] + l.valeurs[size_t(c)]);
        }
    }
    for (int c = 0; c < NombreColonnesFeuille; ++c) {
        page.totaux[size_t(c)] = TexteTotalFeuille(c, totaux[size_t(c)]);
    }
    page.valeursTotaux = totaux;
    m_reportTotaux = totaux;
    return page;
}
