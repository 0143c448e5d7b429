/*
 * Starts the document registered for a print-menu type. Each family's function is first stored
 * under its type; Lancer then resets the context's PDF metadata, fills it, and hands the same
 * context to the function found, whose result it returns. The sheet day comes from the context's
 * own list.
 */
#include "UDocument.h"

#include "UIdentiteOrganisme.h"
#include "UListeDenrees.h"

#include "UCVLocale.h"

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

QString PeriodeDocument(TTypeDocument type, const TParametresEdition& p) {
    using T = TTypeDocument;
    // The day itself is dropped: 15 March 2024 gives the long month name followed by 2024, and an
    // invalid day gives an empty text.
    if (EstEtatMensuel(type)) {
        return p.journee.isValid() ? NomMoisLong(p.journee.month()) + QLatin1Char(' ') +
                                         QString::number(p.journee.year())
                                   : QString();
    }
    if (type == T::EtatDepenses || type == T::StockParArticle || type == T::MenuHebdomadaire) {
        return QStringLiteral("du %1 au %2")
            .arg(DateCourte(p.periode_du), DateCourte(p.periode_au));
    }
    return p.journee.isValid() ? DateCourte(p.journee) : QString();
}

bool TCatalogueDocuments::Lancer(TTypeDocument type, const TParametresEdition& parametres,
                                 TContexteDocument& ctx) const {
    // The establishment as the French headers print it.
    ctx.metadonnees = TMetaDonneesPdf{};
    ctx.metadonnees.etablissement = LigneEtablissement(IdentiteOrganisme(), kEditionFR);
    ctx.metadonnees.typeDocument = QString::number(Numero(type));
    ctx.metadonnees.periode = PeriodeDocument(type, parametres);
    const auto it = m_documents.find(type);
    // An empty function is tested as well as a missing type, since calling one would throw
    // std::bad_function_call.
    return it != m_documents.end() && it->second && it->second(parametres, ctx);
}
