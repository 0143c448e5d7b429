#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

// Files of the earlier Access-based program, read with libmdb (mdbtools): the tables, their
// columns and their rows, one row at a time, with each value carried in its exact type.

// What the first bytes of a file say it is.
enum class TGenreFichier { Absent, Dossier, Illisible, Sqlite, Jet, Autre };
TGenreFichier GenreFichier(const QString& chemin);

// One column: its name, its SQLite declared type (the Access type it came from) and its kind.
struct TColonneJet {
    QString nom;
    QString typeDeclare;
    int typeJet = 0; // the libmdb column type
};

struct TTableJet {
    QString nom;
    QVector<TColonneJet> colonnes;
    qint64 lignes = 0; // as the table's header says (a damaged file may hold fewer)
};

// Values of a row: null QVariant for Null, qint64 for Long/Integer/Byte/Yes-No, double for
// Double/Single/Currency, QString for Text/Memo/Date (ISO day)/decimal texts, QByteArray for
// OLE objects.
using TLigneJet = QVector<QVariant>;

class TLecteurJet {
public:
    TLecteurJet();
    ~TLecteurJet();
    TLecteurJet(const TLecteurJet&) = delete;
    TLecteurJet& operator=(const TLecteurJet&) = delete;

    // Opens the file read-only; false with the reason (in French) when it cannot be read.
    bool Ouvrir(const QString& chemin, QString& raison);
    // "Jet 3 (Access 97)", "Jet 4 (Access 2000-2003)", ...
    QString Format() const;
    // After a refused opening: the file is sound but of a format newer than Jet 4 (ACE).
    bool FormatPlusRecent() const;
    // The user tables, in the order of the catalogue.
    const QVector<TTableJet>& Tables() const { return m_tables; }
    // The table of that name, without regard to case; nullptr when there is none.
    const TTableJet* Table(const QString& nom) const;
    // Calls `ligne` with every row of the table, in its stored order; stops when it returns
    // false. False with the reason when the table cannot be read to its end.
    bool Lire(const TTableJet& table, const std::function<bool(const TLigneJet&)>& ligne,
              QString& raison);

private:
    struct Impl;
    Impl* d;
    QVector<TTableJet> m_tables;
};
