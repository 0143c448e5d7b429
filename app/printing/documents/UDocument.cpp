#include "UDocument.h"

#include "UListeDenrees.h"

#include <stdexcept>
#include <string>

QDate TContexteDocument::Journee() const {
    return Liste().WorkingDate();
}

void TCatalogueDocuments::Enregistrer(int type, TFonctionDocument document) {
    if (!m_documents.emplace(type, std::move(document)).second) {
        throw std::logic_error("document type " + std::to_string(type) + " registered twice");
    }
}

bool TCatalogueDocuments::Lancer(int type, const TParametresEdition& parametres,
                                 TContexteDocument& ctx) const {
    const auto it = m_documents.find(type);
    return it != m_documents.end() && it->second && it->second(parametres, ctx);
}
