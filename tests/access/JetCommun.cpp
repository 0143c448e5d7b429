/*
 * Supports the Access tests: finds fixtures, builds SQLite files from SQL scripts and reads
 * databases and folders back as plain strings to compare. The database readers share Parcourir,
 * which runs a query and hands each row to a callback. Every call opens and closes its own
 * connection, so none stays open on a file between steps.
 */
#include "JetCommun.h"

#include "TestDirs.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

QString Fixture(const QString& nom) {
    // QORDA_JET_DIR must be a string literal, since the compiler joins it to its neighbours.
    return QDir::cleanPath(qtest::binDir() + QStringLiteral("/" QORDA_JET_DIR "/") + nom);
}

void SqliteDepuisScript(const QString& script, const QString& chemin) {
    QFile f(Fixture(QStringLiteral("sources/") + script));
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << script.toStdString();
    const QByteArray sql = f.readAll();
    sqlite3* db = nullptr;
    // Creates the file or opens an existing one, which lets several scripts build on each other.
    sqlite3_open(QFile::encodeName(chemin).constData(), &db);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, &err), SQLITE_OK)
        << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

namespace {

template <typename F>
void Parcourir(const QString& fichier, const QString& sql, F ligne) {
    sqlite3* db = nullptr;
    // Read-only, so a wrong path fails at the query instead of creating an empty database.
    sqlite3_open_v2(QFile::encodeName(fichier).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << fichier.toStdString() << ": " << sql.toStdString() << ": "
                      << sqlite3_errmsg(db);
    } else {
        while (sqlite3_step(st) == SQLITE_ROW) {
            // The callback must copy what it needs: SQLite's text pointers do not outlive the next
            // step.
            ligne(st);
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

} // namespace

QStringList Lignes(const QString& fichier, const QString& table) {
    QStringList r;
    Parcourir(fichier, QStringLiteral("select * from \"%1\" order by rowid").arg(table),
              [&](sqlite3_stmt* st) {
                  QStringList v;
                  for (int i = 0; i < sqlite3_column_count(st); ++i) {
                      // Indexed by SQLite's type codes, integer 1 to null 5; slot 0 is a filler. A
                      // row reads like "int:4 | text:abc | null:".
                      static const char* const types[] = {"?",    "int",  "real",
                                                          "text", "blob", "null"};
                      const int t = sqlite3_column_type(st, i);
                      QString s = QString::fromLatin1(types[t]) + u':';
                      if (t == SQLITE_FLOAT) {
                          // 17 significant digits tell any two different doubles apart.
                          s += QString::number(sqlite3_column_double(st, i), 'g', 17);
                      } else if (t != SQLITE_NULL) {
                          s += QString::fromUtf8(
                              reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
                      }
                      v << s;
                  }
                  r << v.join(QStringLiteral(" | "));
              });
    return r;
}

QStringList TablesDe(const QString& fichier) {
    QStringList r;
    Parcourir(fichier,
              QStringLiteral("select name from sqlite_master where type='table' order by name"),
              [&](sqlite3_stmt* st) {
                  r << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
              });
    return r;
}

QString Valeur(const QString& fichier, const QString& sql) {
    QString r;
    Parcourir(fichier, sql, [&](sqlite3_stmt* st) {
        // Keeps the first non-empty value; no row, a null and an empty text all give an empty
        // string.
        if (r.isEmpty() && sqlite3_column_type(st, 0) != SQLITE_NULL) {
            r = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
    });
    return r;
}

QStringList Contenu(const QString& dossier) {
    // Hidden entries count too, so a leftover whose name starts with a dot is seen.
    return QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                   QDir::Name);
}
