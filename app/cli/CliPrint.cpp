// qorda-cli print: the documents of the print menu, as the program registers them.

#include "CliImpression.h"
#include "UDocument.h"
#include "URemplirCatalogue.h"

namespace {

int runPrint(const QStringList& args, cli::Io& io) {
    TCatalogueDocuments catalogue;
    RemplirCatalogue(catalogue);
    return cli::ImprimerDocument(args, io, catalogue);
}

const cli::Registrar print({"print", cli::kUsagePrint, runPrint});

} // namespace
