/*
 * Keeps categories in insertion order and returns pointers into its vector, which a later Ajouter
 * can invalidate.
 */
#include "UListeCategories.h"

const TCategorie* TListeCategories::Item(int position) const {
    if (position < 0 || position >= m_items.size()) {
        return nullptr;
    }
    return &m_items[position];
}

const TCategorie* TListeCategories::ParCode(int code) const {
    for (const TCategorie& c : m_items) {
        if (c.code_categ == code) {
            return &c;
        }
    }
    return nullptr;
}

void TListeCategories::Ajouter(int code, const QString& libFr, const QString& libAr) {
    // The size is read before the append, so the first entry gets position 0.
    m_items.append(TCategorie{code, int(m_items.size()), libFr, libAr});
}
