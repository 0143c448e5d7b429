#pragma once

#include <QString>
#include <QVector>

// A category of people fed, as listed in the open file.
struct TCategorie {
    int code_categ = 0;
    // Position in the list, from 0.
    int position = 0;
    QString lib_fr;
    QString lib_ar;
};

// The categories ascending by code, built when a file is opened.
class TListeCategories {
public:
    int Count() const { return int(m_items.size()); }
    // Nothing outside 0..Count()-1.
    const TCategorie* Item(int position) const;
    // The first entry with that code, else nothing.
    const TCategorie* ParCode(int code) const;
    void Ajouter(int code, const QString& libFr, const QString& libAr);

private:
    QVector<TCategorie> m_items;
};
