#include "FichierTest.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

QString CheminModele() {
    return qtest::binDir() + QStringLiteral("/fc.new");
}

FichierTest::FichierTest(const QString& nom) : m_chemin(m_dir.filePath(nom)) {
    if (!QFile::copy(CheminModele(), m_chemin)) {
        ADD_FAILURE() << "cannot copy the template " << CheminModele().toStdString();
    }
    QFile::setPermissions(m_chemin, QFile::ReadOwner | QFile::WriteOwner);
}

void FichierTest::executer(const QString& sql) const {
    sqlite3* db = nullptr;
    sqlite3_open(m_chemin.toUtf8().constData(), &db);
    char* err = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        ADD_FAILURE() << sql.toStdString() << ": " << (err ? err : "");
    }
    sqlite3_free(err);
    sqlite3_close(db);
}

QString FichierTest::valeur(const QString& sql) const {
    sqlite3* db = nullptr;
    sqlite3_open(m_chemin.toUtf8().constData(), &db);
    sqlite3_stmt* st = nullptr;
    QString r;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql.toStdString() << ": " << sqlite3_errmsg(db);
    } else if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL) {
        r = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r;
}
