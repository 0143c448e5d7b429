/*
 * Fills the catalogue with one callback per monthly document. Each callback takes only `journee`
 * from the edition parameters and hands back the document function's own result, so a false from a
 * document reaches whoever runs the catalogue entry unchanged.
 */
#include "UDocument.h"
#include "UDocumentsMensuels.h"

void EnregistrerDocumentsMensuels(TCatalogueDocuments& catalogue) {
    catalogue.Enregistrer(TTypeDocument::EtatMensuelAlimentation,
                          [](const TParametresEdition& p, TContexteDocument& ctx) {
                              return EtatMensuel(p.journee, ctx);
                          });
    catalogue.Enregistrer(TTypeDocument::DepensesMensuelles,
                          [](const TParametresEdition& p, TContexteDocument& ctx) {
                              return DepensesMensuelles(p.journee, ctx);
                          });
    catalogue.Enregistrer(TTypeDocument::CarteMensuelleRepas,
                          [](const TParametresEdition& p, TContexteDocument& ctx) {
                              return CarteMensuelleAR(p.journee, ctx);
                          });
}
