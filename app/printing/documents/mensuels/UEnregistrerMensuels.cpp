#include "UDocument.h"
#include "UDocumentsMensuels.h"

void EnregistrerDocumentsMensuels(TCatalogueDocuments& catalogue) {
    catalogue.Enregistrer(14, [](const TParametresEdition& p, TContexteDocument& ctx) {
        return EtatMensuel(p.journee, ctx);
    });
    catalogue.Enregistrer(15, [](const TParametresEdition& p, TContexteDocument& ctx) {
        return DepensesMensuelles(p.journee, ctx);
    });
    catalogue.Enregistrer(16, [](const TParametresEdition& p, TContexteDocument& ctx) {
        return CarteMensuelleAR(p.journee, ctx);
    });
}
