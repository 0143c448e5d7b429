#pragma once

#include "TDataSet.h"
#include "USourceEtat.h"

// The rows of a dataset (the shared print query) as the detail lines of a report. Moving
// through the report moves the dataset's current row.
class TSourceDataSet final : public TSourceEtat {
public:
    explicit TSourceDataSet(TDataSet& dataset) : m_dataset(dataset) {}

    int NombreLignes() const override { return m_dataset.Active() ? m_dataset.RecordCount() : 0; }
    void Positionner(int ligne) override { m_dataset.SetCurrentRow(ligne); }
    QVariant Valeur(const QString& champ) const override {
        const TField* f = m_dataset.FindField(TSourceTable::NomSansDataSet(champ));
        return f ? f->Value() : QVariant();
    }

private:
    TDataSet& m_dataset;
};
