/*
 * Connects the two print actions to one shared menu function, which gathers the services afresh at
 * each click.
 */
#include "UEditions.h"

#include "UDocument.h"
#include "UFProgression.h"
#include "UFQorda.h"
#include "UMenuEditions.h"
#include "URemplirCatalogue.h"

#include <memory>
#include <optional>

void BrancherEditions(TFQorda& w) {
    // One catalogue for the window's life, shared by both actions.
    auto catalogue = std::make_shared<TCatalogueDocuments>();
    RemplirCatalogue(*catalogue);
    // Captures the shared pointer by value: the stored actions keep the catalogue alive after this
    // function returns, while the services receive a plain pointer to it.
    const auto menu = [&w, catalogue](std::optional<TTypeDocument> type) {
        TServicesEditions s;
        s.catalogue = catalogue.get();
        s.liste = w.ListeDenrees();
        s.parent = &w;
        s.progression = [] { return ProgressionDocumentFenetre(); };
        if (s.liste != nullptr) {
            MenuEditions(type, s);
        }
        // Printing changes nothing that the window shows.
        return false;
    };
    // No type given here, unlike the purchase invoice below.
    w.Brancher(QStringLiteral("Action_imprimer"), [menu] { return menu(std::nullopt); });
    w.Brancher(QStringLiteral("Action_imprimer_facture"),
               [menu] { return menu(TTypeDocument::FactureAchat); });
}
