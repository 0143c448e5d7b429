#pragma once

class TCatalogueDocuments;

// Registers every family of documents of the print menu; the program and qorda-cli share it.
void RemplirCatalogue(TCatalogueDocuments& catalogue);
