#pragma once

namespace cli {

// From now on, the PDF pages this process writes are deflated at zlib's level 5 instead of its
// default 6 (see CompressionPages.cpp). Only the print command calls it.
void CompresserPagesPlusVite();

} // namespace cli
