/*
 * Reads a named field into the caller's variable through one template that does the look-up, the
 * null test and the conversion; the public functions differ only in the TField accessor they pass.
 */
#include "UChamps.h"

#include "EDatabaseError.h"

namespace {
template <class T, class F>
bool lire(const TDataSet& ds, const QString& field, T& out, F get) {
    const TField* f = ds.FindField(field);
    if (!f || f->IsNull()) {
        return false;
    }
    try {
        // The assignment happens only after the accessor has returned, so an EDatabaseError leaves
        // `out` untouched. Other exceptions pass to the caller.
        out = get(*f);
        return true;
    } catch (const EDatabaseError&) {
        return false;
    }
}
} // namespace

bool LireEntier(const TDataSet& ds, const QString& field, int& out) {
    return lire(ds, field, out, [](const TField& f) { return f.AsInteger(); });
}
bool LireEntier(const TDataSet& ds, const QString& field, qint64& out) {
    return lire(ds, field, out, [](const TField& f) { return f.AsLargeInt(); });
}
bool LireReel(const TDataSet& ds, const QString& field, double& out) {
    return lire(ds, field, out, [](const TField& f) { return f.AsFloat(); });
}
bool LireTexte(const TDataSet& ds, const QString& field, QString& out) {
    return lire(ds, field, out, [](const TField& f) { return f.AsString(); });
}
bool LireDate(const TDataSet& ds, const QString& field, QDate& out) {
    return lire(ds, field, out, [](const TField& f) { return f.AsDate(); });
}
