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
        const QByteArray t = EcrireDateSQL(value.toDate()).toUtf8();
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
    const int stockage = sqlite3_column_type(st, index);
    if (stockage == SQLITE_NULL) {
        return {};
    }
    switch (type) {
    case TFieldType::Integer:
    case TFieldType::SmallInt:
        if (stockage == SQLITE_INTEGER) {
            return QVariant(int(sqlite3_column_int64(st, index)));
        }
        break;
    case TFieldType::Float:
        if (stockage == SQLITE_INTEGER || stockage == SQLITE_FLOAT) {
            return QVariant(sqlite3_column_double(st, index));
        }
        break;
    case TFieldType::Date:
        if (stockage == SQLITE_TEXT) {
            const QDate d =
                LireDateUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, index)),
                             sqlite3_column_bytes(st, index));
            return d.isValid() ? QVariant(d) : QVariant();
        }
        break;
    case TFieldType::String:
        if (stockage == SQLITE_TEXT) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, index)),
                                     sqlite3_column_bytes(st, index));
        }
        break;
    case TFieldType::Unknown:
        return LireColonne(st, index);
    }
    return TDataSet::Convertir(type, LireColonne(st, index));
}
