/*
 * Runs a query and hands its rows one by one to a callback through a reader that knows only column
 * names; fdb opens the query, it is walked from first to last, then given back.
 */
#include "UBalancesSql.h"

#include "UChamps.h"
#include "UDB.h"

namespace {

// The current row of a query dataset.
class LigneQuery final : public TLigneRequete {
public:
    // Holds a reference, not a copy: it reads whichever row the dataset stands on, so values must
    // be taken out within the callback.
    explicit LigneQuery(const TDataSet& ds) : m_ds(ds) {}

    std::optional<double> Nombre(const QString& colonne) const override {
        double v = 0;
        if (!LireReel(m_ds, colonne, v)) {
            return std::nullopt;
        }
        return v;
    }
    QString Texte(const QString& colonne) const override {
        QString v;
        LireTexte(m_ds, colonne, v);
        return v;
    }
    QDate Date(const QString& colonne) const override {
        QDate v;
        LireDate(m_ds, colonne, v);
        return v;
    }

private:
    const TDataSet& m_ds;
};

} // namespace

bool ParcourirRequete(const QString& sql, const std::function<void(const TLigneRequete&)>& ligne) {
    if (!fdb) {
        return false;
    }
    TQuery* q = fdb->GetQuery(sql);
    if (!q) {
        return false;
    }
    // The query goes back to the module even when a reader throws.
    struct Liberer {
        TQuery*& q;
        ~Liberer() {
            if (fdb) {
                fdb->FreeQuery(q);
            }
        }
    } liberer{q};
    const LigneQuery lecture(*q);
    for (q->First(); !q->Eof(); q->Next()) {
        ligne(lecture);
    }
    return true;
}
