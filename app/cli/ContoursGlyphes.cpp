// Qt reads a glyph's outline at the em size (for the fonts it embeds in a PDF, and for a
// text's ink) with FreeType's default flags, and sets that size anew each time: FreeType then
// runs the font's hinting programs again for every glyph. At the em size the pixel grid is the
// font's own unit grid, so the hinted outline is the design outline: qorda-cli reads those
// unhinted. Defined in the program, this function is the one Qt's calls reach; it hands them
// on to FreeType's own.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <dlfcn.h>

extern "C" FT_Error FT_Load_Glyph(FT_Face face, FT_UInt glyph, FT_Int32 flags) {
    using Chargement = FT_Error (*)(FT_Face, FT_UInt, FT_Int32);
    static const auto freetype = reinterpret_cast<Chargement>(dlsym(RTLD_NEXT, "FT_Load_Glyph"));
    if (!freetype) {
        return FT_Err_Invalid_Library_Handle;
    }
    if (face && face->size && FT_IS_SCALABLE(face) && face->units_per_EM > 0 &&
        face->size->metrics.x_ppem == face->units_per_EM &&
        face->size->metrics.y_ppem == face->units_per_EM) {
        flags |= FT_LOAD_NO_HINTING;
    }
    return freetype(face, glyph, flags);
}
