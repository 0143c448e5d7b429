#pragma once

#include "CliCommand.h"

class TCatalogueDocuments;

namespace cli {

extern const char* const kUsagePrint;

// qorda-cli print FILE TYPE [options]: the document of `catalogue` for TYPE, to a file.
int ImprimerDocument(const QStringList& args, Io& io, const TCatalogueDocuments& catalogue);

} // namespace cli
