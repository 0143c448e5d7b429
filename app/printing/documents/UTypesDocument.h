#pragma once

#include <optional>

// The documents of the print menu. The numbers are those `qorda-cli print FILE TYPE` takes;
// users know them, so they never change. Numbers become types only where they come in (the
// command line, a line of the menu).
enum class TTypeDocument {
    Stock = 1,
    FeuilleMouvementsA4 = 2,
    FeuilleMouvementsA3 = 3,
    FeuilleGlobaleA4 = 4,
    FeuilleGlobaleA3 = 5,
    FeuilleGlobaleExcel = 6,
    FeuilleCredence = 7,
    FeuilleJournaliereCantine = 8,
    BonSortieCantine = 9,
    FactureAchat = 10,
    EtatDepenses = 11,
    ListeFournisseurs = 12,
    StockParArticle = 13,
    EtatMensuelAlimentation = 14,
    DepensesMensuelles = 15,
    CarteMensuelleRepas = 16,
    MenuHebdomadaire = 17,
    FicheFournisseur = 18,
    FeuilleComptage = 19,
    ProcesVerbalInventaire = 20,
    DenreesSurveiller = 21,
};

// Every type, by number.
inline constexpr TTypeDocument kTypesDocument[] = {
    TTypeDocument::Stock,
    TTypeDocument::FeuilleMouvementsA4,
    TTypeDocument::FeuilleMouvementsA3,
    TTypeDocument::FeuilleGlobaleA4,
    TTypeDocument::FeuilleGlobaleA3,
    TTypeDocument::FeuilleGlobaleExcel,
    TTypeDocument::FeuilleCredence,
    TTypeDocument::FeuilleJournaliereCantine,
    TTypeDocument::BonSortieCantine,
    TTypeDocument::FactureAchat,
    TTypeDocument::EtatDepenses,
    TTypeDocument::ListeFournisseurs,
    TTypeDocument::StockParArticle,
    TTypeDocument::EtatMensuelAlimentation,
    TTypeDocument::DepensesMensuelles,
    TTypeDocument::CarteMensuelleRepas,
    TTypeDocument::MenuHebdomadaire,
    TTypeDocument::FicheFournisseur,
    TTypeDocument::FeuilleComptage,
    TTypeDocument::ProcesVerbalInventaire,
    TTypeDocument::DenreesSurveiller,
};

constexpr int Numero(TTypeDocument type) {
    return static_cast<int>(type);
}

// The type numbered `numero`; nothing when no document has that number.
constexpr std::optional<TTypeDocument> TypeDocument(int numero) {
    for (TTypeDocument t : kTypesDocument) {
        if (Numero(t) == numero) {
            return t;
        }
    }
    return std::nullopt;
}

// The three monthly statements: they cover the month of the day asked on their page.
constexpr bool EstEtatMensuel(TTypeDocument type) {
    return type == TTypeDocument::EtatMensuelAlimentation ||
           type == TTypeDocument::DepensesMensuelles || type == TTypeDocument::CarteMensuelleRepas;
}
