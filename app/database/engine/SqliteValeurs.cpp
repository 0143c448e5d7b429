/*
 * Carries values between Qt variants and SQLite statements, in both directions. Writing goes by
 * the variant's own type, while plain reading goes by the storage class SQLite reports for the
 * cell. The typed reader handles the expected pairings of field type and storage class itself, and
 * hands the rest to the plain reader followed by TDataSet::Convertir.
 */
#include "SqliteValeurs.h"

#include "SqlDialecte.h"
#include "TDataSet.h"

#include <QDate>
#include <sqlite3.h>

void LierValeur(sqlite3_stmt* st, int index, const QVariant& value) {
    if (value.isNull()) {
        sqlite3_bind_null(st, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::QDate:
        [[fallthrough]];
    case QMetaType::QDateTime: {
        // Only the day is stored: a QDateTime loses its time here.
        const QByteArray t = EcrireDateSQL(value.toDate()).toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once, which is required because t is
        // destroyed at the end of this block, before the statement is stepped.
        sqlite3_bind_text(st, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
    case QMetaType::Short:
        sqlite3_bind_int64(st, index, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(st, index, value.toDouble());
        break;
    default: {
        const QByteArray t = value.toString().toUtf8();
        sqlite3_bind_text(st, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

QVariant LireColonne(sqlite3_stmt* st, int index) {
    switch (sqlite3_column_type(st, index)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(st, index)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, index));
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, index)),
                                 sqlite3_column_bytes(st, index));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(st, index)),
                          sqlite3_column_bytes(st, index));
    default:
        return {};
    }
}

QVariant LireColonneTypee(sqlite3_stmt* st, int index, TFieldType type) {
    // One call for the column, then the cheaper value accessors: this runs for every column of
    // every row read.
    sqlite3_value* v = sqlite3_column_value(st, index);
    const int stockage = sqlite3_value_type(v);
    if (stockage == SQLITE_NULL) {
        return {};
    }
    switch (type) {
    case TFieldType::Integer:
    case TFieldType::SmallInt:
        if (stockage == SQLITE_INTEGER) {
            return QVariant(qlonglong(sqlite3_value_int64(v)));
        }
        break;
    case TFieldType::Float:
        // A whole number kept as an integer in a Float column still comes back as a double, so 5
        // is read as 5.0.
        if (stockage == SQLITE_INTEGER || stockage == SQLITE_FLOAT) {
            return QVariant(sqlite3_value_double(v));
        }
        break;
    case TFieldType::Date:
        if (stockage == SQLITE_TEXT) {
            // The dates of a row are mostly one day (movement, order, delivery).
            thread_local QByteArray dernierTexte;
            thread_local QDate dernierJour;
            const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
            const int n = sqlite3_value_bytes(v);
            // The last text and its day are kept per thread, so a run of equal dates is parsed
            // once. A text that gives no day is remembered too, and returns null each time without
            // a new parse.
            if (QByteArrayView(t, n) != dernierTexte) {
                dernierTexte = QByteArray(t, n);
                dernierJour = LireDateUtf8(t, n);
            }
            return dernierJour.isValid() ? QVariant(dernierJour) : QVariant();
        }
        break;
    case TFieldType::String:
        if (stockage == SQLITE_TEXT) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                     sqlite3_value_bytes(v));
        }
        break;
    case TFieldType::Unknown:
        return LireColonne(st, index);
    }
    // Reached when the storage class does not fit the field type, for instance text in an Integer
    // column, which SQLite permits. Convertir then applies the general rules.
    return TDataSet::Convertir(type, LireColonne(st, index));
}
