#pragma once

#include "UPeremption.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TFDenreesSurveiller;
}

// How many foodstuffs have stock past or within the setting's days of its best-before date on
// the sheet's day, worked from the sheet's balances and an index of the dated entries read
// again only when the file changed.
class TSurveillancePeremption {
public:
    std::vector<TDenreeASurveiller> Denrees(const QDate& jour, int jours);
    // The quantity of `d` whose date is before `jour` (no longer good that day).
    static double QuantitePerimee(const TDenreeASurveiller& d, const QDate& jour);
    // SQLite's data version of the open file: it moves when another program wrote.
    static qint64 VersionDonnees();
    // After a write of several foodstuffs (or not the current one): everything is read again.
    void Invalider() { m_chemin.clear(); }

private:
    TIndexPeremptions m_index;
    qint64 m_changements = -2;
    qint64 m_versionDonnees = -2;
    const void* m_connexion = nullptr; // a file opened again starts its counts afresh
    QString m_chemin;
};

// The list of the foodstuffs to watch on the sheet's day; "Déclarer périmé" posts what is past
// its date as a loss. True when something was posted.
bool AfficherDenreesSurveiller(TSurveillancePeremption& surveillance, QWidget* parent = nullptr);

class TFDenreesSurveiller : public QDialog {
    Q_OBJECT
public:
    TFDenreesSurveiller(TSurveillancePeremption& surveillance, QWidget* parent = nullptr);
    ~TFDenreesSurveiller() override;
    bool Poste() const { return m_poste; }

private:
    void remplir();
    void declarerPerime();

    std::unique_ptr<Ui::TFDenreesSurveiller> ui;
    TSurveillancePeremption& m_surveillance;
    QDate m_jour;
    std::vector<TDenreeASurveiller> m_denrees;
    bool m_poste = false;
};
