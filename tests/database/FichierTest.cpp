/*
 * Gives a test its own copy of the template management file and reads or writes it with plain
 * SQLite calls. The member functions pass the copy's path to the free functions, which open and
 * close a connection on every call, so no state is kept between calls and results are judged from
 * outside the engine. Failures are recorded with ADD_FAILURE, which marks the test failed but lets
 * it run on.
 */
#include "FichierTest.h"

#include "TDatabase.h"
#include "TTable.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

QString CheminModele() {
    return qtest::templateFile();
}

// m_dir is declared before m_chemin, so the folder exists when the path is built from it; keep
// that order.
FichierTest::FichierTest(const QString& nom) : m_chemin(m_dir.filePath(nom)) {
    if (!QFile::copy(CheminModele(), m_chemin)) {
        ADD_FAILURE() << "cannot copy the template " << CheminModele().toStdString();
    }
    // QFile::copy carries permissions over, so a read-only template would give a copy that cannot
    // be written.
    QFile::setPermissions(m_chemin, QFile::ReadOwner | QFile::WriteOwner);
}

void FichierTest::executer(const QString& sql) const {
    ExecuterSur(m_chemin, sql);
}

QString FichierTest::valeur(const QString& sql) const {
    return ValeurDe(m_chemin, sql);
}

void ExecuterSur(const QString& chemin, const QString& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(chemin.toUtf8().constData(), &db);
    char* err = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        ADD_FAILURE() << sql.toStdString() << ": " << (err ? err : "");
    }
    sqlite3_free(err);
    sqlite3_close(db);
}

QString ValeurDe(const QString& chemin, const QString& sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(chemin.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    QString r;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql.toStdString() << ": " << sqlite3_errmsg(db);
    } else if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL) {
        // The text belongs to the statement and must be copied before sqlite3_finalize.
        r = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r;
}

void LierArticlesMouvements(TDatabase& db, const QString& chemin, TTable& articles, TTable& stock) {
    db.SetDatabaseName(chemin);
    db.Open();
    articles.SetDatabase(&db);
    articles.SetTableName("ARTICLES");
    articles.SetIndexFieldNames("CODE_ART");
    stock.SetDatabase(&db);
    stock.SetTableName("STOCK");
    stock.SetIndexFieldNames("CODE_ART;NUM_MVT");
    stock.SetMasterSource(&articles, "CODE_ART");
}
