#pragma once

#include "UEtatCommun.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The rows a report prints one detail line each. The report moves through them by position, so
// a group can look at the next row before deciding to close.
class TSourceEtat {
public:
    virtual ~TSourceEtat() = default;
    virtual int NombreLignes() const = 0;
    // Makes row `ligne` (from 0) current.
    virtual void Positionner(int ligne) = 0;
    // A field of the current row; an invalid value for an unknown field. The name may carry
    // its data set in front ("QPrint.quantite").
    virtual QVariant Valeur(const QString& champ) const = 0;
};

// Rows held in memory, for documents that compute their lines themselves.
class TSourceTable final : public TSourceEtat {
public:
    explicit TSourceTable(QStringList colonnes) : m_colonnes(std::move(colonnes)) {}

    void AjouterLigne(QVariantList valeurs) { m_lignes << std::move(valeurs); }

    int NombreLignes() const override { return int(m_lignes.size()); }
    void Positionner(int ligne) override { m_courante = ligne; }
    QVariant Valeur(const QString& champ) const override {
        const int c = m_colonnes.indexOf(NomSansDataSet(champ), 0);
        if (c < 0 || m_courante < 0 || m_courante >= m_lignes.size() ||
            c >= m_lignes[m_courante].size()) {
            return {};
        }
        return m_lignes[m_courante][c];
    }

    // "QPrint.quantite" → "quantite".
    static QString NomSansDataSet(const QString& champ) {
        const int point = champ.lastIndexOf('.');
        return point < 0 ? champ : champ.mid(point + 1);
    }

private:
    QStringList m_colonnes;
    QList<QVariantList> m_lignes;
    int m_courante = -1;
};
