/*
 * Maps document types to the functions that make them, and takes a context's day from its list's
 * working date.
 */
#include "UDocument.h"

#include "UListeDenrees.h"

#include <stdexcept>
#include <string>

QDate TContexteDocument::Journee() const {
    return Liste().WorkingDate();
}

void TCatalogueDocuments::Enregistrer(TTypeDocument type, TFonctionDocument document) {
    if (!m_documents.emplace(type, std::move(document)).second) {
        throw std::logic_error("document type " + std::to_string(Numero(type)) +
                               " registered twice");
    }
}

bool TCatalogueDocuments::Lancer(TTypeDocument type, const TParametresEdition& parametres,
                                 TContexteDocument& ctx) const {
    const auto it = m_documents.find(type);
    // An empty function can be registered, so it is tested too: calling it would throw
    // std::bad_function_call.
    return it != m_documents.end() && it->second && it->second(parametres, ctx);
}
