/*
 * Reads, converts and formats one column of a dataset's current row; the field itself stores no
 * value. Reading starts at Value, which calls the computing function or asks the dataset, and the
 * As methods convert what it returns. Writing goes through Convertir and then to the dataset's
 * SetColumnValue; SetText also has the dataset keep a typed text that was refused. Numbers are
 * shown through texteNombre and FormatMasque.
 */
#include "TField.h"

#include "EDatabaseError.h"
#include "SqlDialecte.h"
#include "TDataSet.h"
#include "UCVFormatMontant.h"
#include "UCVLectureDate.h"

#include <cmath>
#include <limits>

namespace {

// A double rounded to the nearest integer; one beyond the 64-bit range is refused, never cut.
qint64 entierDe(double d, const QVariant& origine) {
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
    const double r = std::round(d);
    // The lower bound, -2^63, is a valid qint64, but 2^63 is one too many, hence ">=". The test
    // must precede the cast, which is undefined for a value out of range.
    if (!std::isfinite(r) || r < -9223372036854775808.0 || r >= 9223372036854775808.0) {
        throw EDatabaseError(
            QStringLiteral("'%1' is not a valid integer value").arg(origine.toString()));
    }
    return qint64(r);
}

// French users type "12,5": one comma and no point is the decimal separator.
QString pointDecimal(const QString& t) {
    // "1,234" therefore reads as 1.234. "1,234.5" and "1,234,567" are left alone, and the number
    // conversion then refuses them.
    if (t.count(u',') == 1 && !t.contains(u'.')) {
        QString r = t;
        return r.replace(u',', u'.');
    }
    return t;
}

// The decimals a mask shows ("###0.00": 2); -1 without a mask.
int decimalesMasque(const QString& mask) {
    if (mask.isEmpty()) {
        return -1;
    }
    const qsizetype point = mask.indexOf(u'.');
    int n = 0;
    // A mask without a point gives 0, which allows no decimals, unlike -1, which sets no limit.
    for (qsizetype i = point + 1;
         point >= 0 && i < mask.size() && (mask[i] == u'0' || mask[i] == u'#'); ++i) {
        ++n;
    }
    return n;
}

// The significant decimals typed in a number ("78.508": 3, "78.500": 1, "12": 0).
int decimalesTapees(const QString& t) {
    const qsizetype point = t.indexOf(u'.');
    if (point < 0) {
        return 0;
    }
    int n = 0;
    for (qsizetype i = point + 1; i < t.size() && t[i].isDigit(); ++i) {
        // Only a non-zero digit moves n, to its own rank: in "78.508" the 5 sets 1, the 0 is
        // passed over and the 8 sets 3.
        if (t[i] != u'0') {
            n = int(i - point);
        }
    }
    return n;
}

} // namespace

TField::TField(TDataSet& dataset, QString name, TFieldType type, int size, int column)
    : m_dataset(dataset), m_name(std::move(name)), m_type(type), m_size(size), m_column(column) {}

bool TField::IsNumeric() const {
    return m_type == TFieldType::Integer || m_type == TFieldType::SmallInt ||
           m_type == TFieldType::Float;
}

Qt::Alignment TField::Alignment() const {
    // No flags means that no alignment was set, and the type decides.
    if (m_alignment) {
        return m_alignment;
    }
    return IsNumeric() ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignVCenter);
}

QVariant TField::Value() const {
    if (IsCalculated()) {
        // A computed field whose function is not set yet reads as null.
        if (!m_calcul) {
            return {};
        }
        const QString t = m_calcul(m_dataset);
        return t;
    }
    return m_dataset.ColumnValue(m_column);
}

bool TField::IsNull() const {
    const QVariant v = Value();
    // An empty computed text counts as null; an empty text stored in a column does not.
    return v.isNull() || (IsCalculated() && v.toString().isEmpty());
}

QString TField::AsString() const {
    const QVariant v = Value();
    if (v.isNull()) {
        return {};
    }
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::Double:
        // Fifteen digits hide binary rounding: 0.1 + 0.2 shows as 0.3, not 0.30000000000000004.
        return QString::number(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}

int TField::AsInteger() const {
    const qint64 i = AsLargeInt();
    // Checked on the 64-bit value, before the narrowing could change it.
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
        throw EDatabaseError(
            QStringLiteral("'%1' is out of range for an integer").arg(QString::number(i)));
    }
    return int(i);
}

qint64 TField::AsLargeInt() const {
    const QVariant v = Value();
    if (v.isNull()) {
        throw EDatabaseError(QStringLiteral("Field '%1' is empty").arg(m_name));
    }
    // A stored double is rounded, so 2.6 reads as 3, but the text "2.6" is refused below.
    if (v.typeId() == QMetaType::Double) {
        return entierDe(v.toDouble(), v);
    }
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
        return v.toLongLong();
    }
    bool ok = false;
    const qint64 i = v.toString().trimmed().toLongLong(&ok);
    if (!ok) {
        throw EDatabaseError(QStringLiteral("'%1' is not a valid integer value").arg(v.toString()));
    }
    return i;
}

double TField::AsFloat() const {
    const QVariant v = Value();
    if (v.isNull()) {
        throw EDatabaseError(QStringLiteral("Field '%1' is empty").arg(m_name));
    }
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int ||
        v.typeId() == QMetaType::LongLong) {
        return v.toDouble();
    }
    bool ok = false;
    // Only the point is accepted here: a stored text "12,5" raises, while Convertir would take it
    // on assignment.
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok) {
        throw EDatabaseError(
            QStringLiteral("'%1' is not a valid floating point value").arg(v.toString()));
    }
    return d;
}

QDate TField::AsDate() const {
    const QVariant v = Value();
    if (v.isNull()) {
        throw EDatabaseError(QStringLiteral("Field '%1' is empty").arg(m_name));
    }
    if (v.typeId() == QMetaType::QDate) {
        return v.toDate();
    }
    const QDate d = LireDateSQL(v.toString());
    if (!d.isValid()) {
        throw EDatabaseError(QStringLiteral("'%1' is not a valid date").arg(v.toString()));
    }
    return d;
}

// Returns the value in the column's type, or a null variant, which empties the field. Blank text
// empties a number or a date; in a text column it stays as text.
QVariant TField::Convertir(const QVariant& value) const {
    if (value.isNull()) {
        return {};
    }
    const bool texte = value.typeId() == QMetaType::QString;
    const QString t = texte ? value.toString().trimmed() : QString();
    switch (m_type) {
    case TFieldType::Integer:
    case TFieldType::SmallInt: {
        if (texte && t.isEmpty()) {
            return {};
        }
        // Doubles are rounded to fit, whereas a text such as "2.5" is refused for an integer
        // column.
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
            return entierDe(value.toDouble(), value);
        }
        bool ok = false;
        const qint64 i = (texte ? t : value.toString()).toLongLong(&ok);
        if (!ok) {
            throw EDatabaseError(
                QStringLiteral("'%1' is not a valid integer value").arg(value.toString()));
        }
        return i;
    }
    case TFieldType::Float: {
        if (texte && t.isEmpty()) {
            return {};
        }
        bool ok = false;
        const double d = texte ? pointDecimal(t).toDouble(&ok) : value.toDouble(&ok);
        // The finite test is needed because Qt reads "inf" and "nan" as numbers.
        if (!ok || !std::isfinite(d)) {
            throw EDatabaseError(
                QStringLiteral("'%1' is not a valid floating point value").arg(value.toString()));
        }
        return d;
    }
    case TFieldType::Date: {
        if (value.typeId() == QMetaType::QDate) {
            // An invalid date empties the field and raises nothing.
            return value.toDate().isValid() ? value : QVariant();
        }
        if (value.typeId() == QMetaType::QDateTime) {
            return value.toDateTime().date();
        }
        if (texte && t.isEmpty()) {
            return {};
        }
        QDate d = LireDateSQL(value.toString());
        if (!d.isValid()) {
            // A typed date: the same forms as every date box of the program.
            d = LireDateSaisie(value.toString());
        }
        if (!d.isValid()) {
            throw EDatabaseError(QStringLiteral("'%1' is not a valid date").arg(value.toString()));
        }
        return d;
    }
    case TFieldType::String:
        // Neither trimmed nor cut to the column's size.
        return value.toString();
    case TFieldType::Unknown:
        break;
    }
    return value;
}

void TField::SetValue(const QVariant& value) {
    if (IsCalculated()) {
        throw EDatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(m_name));
    }
    m_dataset.SetColumnValue(m_column, Convertir(value), *this);
}

void TField::SetText(const QString& texte) {
    if (IsCalculated()) {
        throw EDatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(m_name));
    }
    QVariant v;
    // A failed conversion and an excess of decimals take the same way out: the text is handed to
    // the dataset, the error goes on to the caller and the field's value is not assigned.
    try {
        v = Convertir(texte);
        // A figure is stored as its box shows it: a decimal beyond the mask's would be kept in
        // the file while every box and sheet shows it rounded.
        const int shown = decimalesMasque(m_editFormat.isEmpty() ? m_displayFormat : m_editFormat);
        // With the mask "###0.00", "78.508" has 3 significant decimals and is refused; "78.500"
        // has 1 and passes.
        if (m_type == TFieldType::Float && shown >= 0 &&
            decimalesTapees(pointDecimal(texte.trimmed())) > shown) {
            throw EDatabaseError(
                QStringLiteral("'%1' has more than %2 decimals").arg(texte).arg(shown));
        }
    } catch (const EDatabaseError&) {
        m_dataset.RefuserTexte(m_column, texte);
        throw;
    }
    // Outside the try block: an error raised by the dataset itself does not mark the text as
    // refused.
    m_dataset.SetColumnValue(m_column, v, *this);
}

QString TField::RefusedText() const {
    return IsCalculated() ? QString() : m_dataset.TexteRefuse(m_column);
}

QString TField::texteNombre(const QString& mask) const {
    const QVariant v = Value();
    if (v.isNull()) {
        return {};
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    // SQLite may hold text in a numeric column; it is shown as it is, without the mask.
    if (!ok) {
        return v.toString();
    }
    return mask.isEmpty() ? AsString() : FormatMasque(mask, d);
}

QString TField::DisplayText() const {
    if (IsCalculated()) {
        return Value().toString();
    }
    if (IsNumeric()) {
        return texteNombre(m_displayFormat);
    }
    return AsString();
}

QString TField::EditText() const {
    if (IsNumeric()) {
        // Without an edit mask the number appears with up to 15 significant digits, whatever the
        // display mask.
        return texteNombre(m_editFormat);
    }
    return AsString();
}

QString FormatMasque(const QString& mask, double value) {
    if (!std::isfinite(value)) {
        return {};
    }
    const int point = int(mask.indexOf(u'.'));
    const QString entier = point < 0 ? mask : mask.left(point);
    int decimales = 0;
    if (point >= 0) {
        for (int i = point + 1; i < mask.size() && (mask[i] == u'0' || mask[i] == u'#'); ++i) {
            ++decimales;
        }
    }
    // A blank counts only in the integer part; the "#" and "0" there have no effect on the result.
    const bool groupes = entier.contains(u' ');
    // Amount masks go through the program's amount formats, so a figure reads the same in a
    // grid, a label and a report.
    if (decimales == 2) {
        return groupes ? FormatMontant(value) : TexteMontantBrut(value).value_or(QString());
    }
    // The sign is set aside so that the grouping below counts digits only; it is put back at the
    // end.
    QString t = QString::number(std::fabs(value), 'f', decimales);
    // A value that rounds to zero loses its sign: -0.04 with one decimal gives "0.0", not "-0.0".
    if (t.toDouble() == 0.0) {
        value = 0.0;
    }
    if (groupes) {
        const int p = int(t.indexOf(u'.'));
        // Goes leftwards from the point so that earlier positions stay valid. For "1234567.5", p
        // is 7: blanks go in at 4, then 1, giving "1 234 567.5". Stopping at 0 avoids a leading
        // blank for "123456".
        for (int i = (p < 0 ? int(t.size()) : p) - 3; i > 0; i -= 3) {
            t.insert(i, u' ');
        }
    }
    return value < 0 ? QStringLiteral("-") + t : t;
}
