#pragma once

#include "UCVCauses.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class IProgression;
class TDatabase;
class TDataSet;

// What a conversion does besides copying the columns of the same name.
class IConversionLignes {
public:
    virtual ~IConversionLignes() = default;
    // Whether Ligne must see the rows of `table` (the new table's name, upper case); the other
    // tables are copied whole.
    virtual bool Concerne(const QString& table) const {
        (void)table;
        return true;
    }
    // Each row of `table` before it is posted.
    virtual void Ligne(const QString& table, TDataSet& nouvelle, TDataSet& ancienne,
                       TDatabase& base) = 0;
    // Once every table is copied; the old file is attached to `base` as "ancien".
    virtual void Fin(TDatabase& base) { (void)base; }
};

// Converts `ancien` of layout `versionAncienne` to the layout of `modele`: a fresh copy of the
// template receives every listed table ("NEW;OLD" when the names differ), row by row, then
// replaces the old file, which is first kept as its ".bak." + n copy. The old file is changed
// only when everything succeeded; a failure leaves neither the copy nor the new file. When a
// write failed (a full disk...) `cause` says why.
bool ConvertirBase(const QString& motDePasse, const QString& ancien, const QString& modele,
                   IConversionLignes& lignes, const QStringList& tables,
                   const QString& versionAncienne, const QString& versionNouvelle,
                   const std::function<std::unique_ptr<IProgression>(const QString&)>& fenetre = {},
                   CauseEchec* cause = nullptr);

// Converts a file of one of the three older layouts in place with the template "fc.new" of the
// program folder (or `modele`); false when none applies or a write failed (the file is then
// untouched; `cause` says which write failed, Aucune when no conversion applies).
bool ConvertirAncienneBase(
    const QString& chemin,
    const std::function<std::unique_ptr<IProgression>(const QString&)>& fenetre = {},
    const QString& modele = QString(), CauseEchec* cause = nullptr);

// The row work of the two oldest layouts: organisation 1, movement codes 10 and 22, the order
// and delivery columns, and the menus, headcounts and hospitalised staff of the old tables.
class TConversionA : public IConversionLignes {
public:
    bool Concerne(const QString& table) const override;
    void Ligne(const QString& table, TDataSet& nouvelle, TDataSet& ancienne,
               TDatabase& base) override;
    void Fin(TDatabase& base) override;

private:
    void Reprendre(TDatabase& base);
    bool m_fait = false;
};

// The row work of the layout "QORDA-2009-06-06": the order and delivery columns.
class TConversionB : public IConversionLignes {
public:
    bool Concerne(const QString& table) const override;
    void Ligne(const QString& table, TDataSet& nouvelle, TDataSet& ancienne,
               TDatabase& base) override;
    void Fin(TDatabase& base) override;

private:
    bool m_fait = false;
};
