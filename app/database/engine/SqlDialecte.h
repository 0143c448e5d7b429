#pragma once

#include <QDate>
#include <QString>

struct sqlite3;

// What the program's SQL text expects from the database beyond SQLite's own dialect.

// Registers year(d), month(d), day(d), cle_jour(d) and left(s, n) on a connection. The date
// functions read ISO text ("2009-03-15", optionally followed by a time) and the short format
// "15/03/2009"; anything else gives NULL. cle_jour(d) is year * 10000 + month * 100 + day.
void EnregistrerFonctionsSQL(sqlite3* db);

// The statement as SQLite must see it: every year(...), month(...) and day(...) call is made an
// integer expression, so that comparing it with a quoted number ("year(date_op)='2009'")
// compares numbers, as the program's statements expect; left(...) is quoted, LEFT being a
// keyword of SQLite. Quoted texts are left untouched, a date-shaped one too: a name or a
// password may look like a day. Statements write days as ISO text or bind them.
QString AdapterSQL(const QString& sql);

// A day written as ISO text or in the short format; an invalid date otherwise.
QDate LireDateSQL(const QString& texte);
// The same on UTF-8 bytes.
QDate LireDateUtf8(const char* texte, int taille);
// year * 10000 + month * 100 + day of a stored day, read exactly as year(), month() and day()
// read it (no blanks around it); 0 when they give NULL.
int CleJourSQL(const char* texte, int taille);
// A predicate true when the stored day of `colonne` is from `du` to `au`, both included: the
// rows FiltreDate(">=", du) and FiltreDate("<=", au) select, with one call per row.
QString FiltrePeriodeSQL(const QString& colonne, const QDate& du, const QDate& au);
// The stored form of a day.
QString EcrireDateSQL(const QDate& jour);

// A table or column name quoted for SQL text: "name", inner quotes doubled.
QString IdentifiantSQL(const QString& nom);
