#include "UDocument.h"

#include "UListeDenrees.h"

QDate TContexteDocument::Journee() const {
    return Liste().WorkingDate();
}

void TCatalogueDocuments::Enregistrer(int type, TFonctionDocument document) {
    m_documents[type] = std::move(document);
}

bool TCatalogueDocuments::Lancer(int type, const TParametresEdition& parametres,
                                 TContexteDocument& ctx) const {
    const auto it = m_documents.find(type);
    return it != m_documents.end() && it->second && it->second(parametres, ctx);
}
