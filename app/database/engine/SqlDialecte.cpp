/*
 * Lets SQL written with year(), month(), day() and left() run on SQLite, and converts days between
 * text, QDate and integer keys. AdapterSQL rewrites a statement and EnregistrerFonctionsSQL
 * supplies the functions the rewritten text calls, so a connection needs both. The date functions
 * and the reading helpers share one parser. A day's key is year * 10000 + month * 100 + day, which
 * sorts as the dates do; the formula stands in three places that must stay equal.
 */
#include "SqlDialecte.h"

#include <sqlite3.h>

#include <QVector>

namespace {

// Parses "yyyy-mm-dd[...]" or "dd/mm/yyyy" without allocating: called once per row by queries
// that aggregate a whole year of movements.
bool lireJour(const char* t, int n, int& y, int& m, int& d) {
    auto digits = [t](int from, int len, int& out) {
        int v = 0;
        for (int i = from; i < from + len; ++i) {
            if (t[i] < '0' || t[i] > '9') {
                return false;
            }
            v = v * 10 + (t[i] - '0');
        }
        out = v;
        return true;
    };
    // The length is tested before any character is read, which keeps the indexes inside the text.
    // After an ISO day only the separator is checked: 2009-03-15 12:30 gives the day and the rest
    // is ignored.
    if (n >= 10 && t[4] == '-' && t[7] == '-') {
        if (n > 10 && t[10] != ' ' && t[10] != 'T') {
            return false;
        }
        if (!digits(0, 4, y) || !digits(5, 2, m) || !digits(8, 2, d)) {
            return false;
        }
    } else if (n == 10 && t[2] == '/' && t[5] == '/') {
        if (!digits(0, 2, d) || !digits(3, 2, m) || !digits(6, 4, y)) {
            return false;
        }
    } else {
        return false;
    }
    return QDate::isValid(y, m, d);
}

enum class Partie { Annee, Mois, Jour, Cle };

void partieDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Numbers, blobs and NULL give NULL, as does an unreadable text, so a comparison leaves such
    // rows out instead of failing.
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int n = sqlite3_value_bytes(argv[0]);
    int y = 0, m = 0, d = 0;
    if (!t || !lireJour(t, n, y, m, d)) {
        sqlite3_result_null(ctx);
        return;
    }
    switch (*static_cast<const Partie*>(sqlite3_user_data(ctx))) {
    case Partie::Annee:
        sqlite3_result_int(ctx, y);
        break;
    case Partie::Mois:
        sqlite3_result_int(ctx, m);
        break;
    case Partie::Jour:
        sqlite3_result_int(ctx, d);
        break;
    case Partie::Cle:
        sqlite3_result_int(ctx, y * 10000 + m * 100 + d);
        break;
    }
}

void gauche(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])),
                                        sqlite3_value_bytes(argv[0]));
    const int n = sqlite3_value_int(argv[1]);
    // Counts QString's UTF-16 units, so an accented letter is not cut between its bytes. A
    // negative count becomes 0, since QString::left would return the whole text.
    const QByteArray r = s.left(qMax(0, n)).toUtf8();
    sqlite3_result_text(ctx, r.constData(), int(r.size()), SQLITE_TRANSIENT);
}

// SQLite keeps the addresses of these constants as user data, so they must outlive the
// connections.
const Partie kAnnee = Partie::Annee;
const Partie kMois = Partie::Mois;
const Partie kJour = Partie::Jour;
const Partie kCle = Partie::Cle;

bool estLettre(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

} // namespace

void EnregistrerFonctionsSQL(sqlite3* db) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    auto user = [](const Partie& p) { return const_cast<Partie*>(&p); };
    sqlite3_create_function_v2(db, "year", 1, flags, user(kAnnee), partieDate, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(db, "month", 1, flags, user(kMois), partieDate, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(db, "day", 1, flags, user(kJour), partieDate, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(db, "cle_jour", 1, flags, user(kCle), partieDate, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(db, "left", 2, flags, nullptr, gauche, nullptr, nullptr, nullptr);
}

// Turns year(date_op)='2009' into CAST(year(date_op) AS INTEGER)='2009'. A function's result has
// no affinity in SQLite, so without the cast the number would never equal the text.
QString AdapterSQL(const QString& sql) {
    QString out;
    out.reserve(sql.size() + 64);
    // Depths of the open parentheses that close a date call wrapped in CAST.
    QVector<int> fermetures;
    int profondeur = 0;
    const int n = int(sql.size());
    for (int i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'[') {
            const QChar fin = c == u'[' ? QChar(u']') : c;
            int j = i + 1;
            while (j < n) {
                if (sql[j] == fin) {
                    // A doubled quote is an escaped one and does not end the text; brackets have
                    // no such escape.
                    if (fin != u']' && j + 1 < n && sql[j + 1] == fin) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // Quoted texts are the user's or the statement's own: never rewritten.
            const QStringView litteral = QStringView(sql).mid(i, qMin(j + 1, n) - i);
            out += litteral;
            // For a text left open j equals n: the rest was copied as it stood and the loop ends.
            i = j + 1;
            continue;
        }
        if (estLettre(c)) {
            int j = i;
            while (j < n && estLettre(sql[j])) {
                ++j;
            }
            const QStringView mot = QStringView(sql).mid(i, j - i);
            int k = j;
            while (k < n && sql[k].isSpace()) {
                ++k;
            }
            const bool precedePoint = i > 0 && sql[i - 1] == u'.';
            const bool appel = k < n && sql[k] == u'(';
            if (appel && !precedePoint &&
                (mot.compare(u"year", Qt::CaseInsensitive) == 0 ||
                 mot.compare(u"month", Qt::CaseInsensitive) == 0 ||
                 mot.compare(u"day", Qt::CaseInsensitive) == 0)) {
                out += u"CAST(";
                out += mot;
                out += u'(';
                // The parenthesis is consumed here, so its depth is counted by hand. In
                // year(left(d, 10)) the cast waits at depth 1 while left opens and closes depth 2.
                ++profondeur;
                fermetures.append(profondeur);
                i = k + 1;
                continue;
            }
            // LEFT is a keyword of SQLite (joins): as a function it must be quoted.
            if (appel && !precedePoint && mot.compare(u"left", Qt::CaseInsensitive) == 0) {
                out += u"\"left\"";
                i = j;
                continue;
            }
            out += mot;
            i = j;
            continue;
        }
        if (c == u'(') {
            ++profondeur;
        } else if (c == u')') {
            // The innermost open cast is last in the list, so comparing that one is enough.
            if (!fermetures.isEmpty() && fermetures.last() == profondeur) {
                fermetures.removeLast();
                out += u") AS INTEGER)";
                --profondeur;
                ++i;
                continue;
            }
            --profondeur;
        }
        out += c;
        ++i;
    }
    return out;
}

QDate LireDateSQL(const QString& texte) {
    const QByteArray b = texte.trimmed().toLatin1();
    int y = 0, m = 0, d = 0;
    if (lireJour(b.constData(), int(b.size()), y, m, d)) {
        return QDate(y, m, d);
    }
    return {};
}

QDate LireDateUtf8(const char* texte, int taille) {
    int y = 0, m = 0, d = 0;
    if (texte && lireJour(texte, taille, y, m, d)) {
        return QDate(y, m, d);
    }
    // Retries with the surrounding spaces trimmed, which the direct read refuses; a null text ends
    // as an invalid date.
    return LireDateSQL(QString::fromUtf8(texte, taille));
}

int CleJourSQL(const char* texte, int taille) {
    int y = 0, m = 0, d = 0;
    if (!texte || !lireJour(texte, taille, y, m, d)) {
        // 0 cannot be a real day's key. Unlike LireDateUtf8, padded text is refused.
        return 0;
    }
    return y * 10000 + m * 100 + d;
}

// Both days are included: March 2009 compares with 20090301 and 20090331. The column goes into the
// SQL as it is, so it must not come from user input.
QString FiltrePeriodeSQL(const QString& colonne, const QDate& du, const QDate& au) {
    const auto cle = [](const QDate& j) { return j.year() * 10000 + j.month() * 100 + j.day(); };
    return QStringLiteral("(cle_jour(%1) between %2 and %3)")
        .arg(colonne, QString::number(cle(du)), QString::number(cle(au)));
}

QString EcrireDateSQL(const QDate& jour) {
    return jour.isValid() ? jour.toString(Qt::ISODate) : QString();
}

QString IdentifiantSQL(const QString& nom) {
    // An inner double quote is doubled, so a"b becomes "a""b" and stays one identifier.
    QString n = nom;
    return u'"' + n.replace(u'"', QStringLiteral("\"\"")) + u'"';
}
