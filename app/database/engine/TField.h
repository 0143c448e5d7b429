#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>

class TDataSet;

enum class TFieldType { Unknown, Integer, SmallInt, Float, Date, String };

// One column of a dataset, read and written on the dataset's current row. Values are variants
// that may be empty (a null variant). Reading an empty or unconvertible value as a number or a
// date raises EDatabaseError; callers that keep a default catch it.
class TField {
public:
    using Calcul = std::function<QString(TDataSet&)>;

    TField(TDataSet& dataset, QString name, TFieldType type, int size, int column);

    const QString& FieldName() const { return m_name; }
    TFieldType DataType() const { return m_type; }
    // Defined size of a text column (0 when none).
    int Size() const { return m_size; }
    bool IsCalculated() const { return m_column < 0; }
    bool IsNumeric() const;
    TDataSet& DataSet() const { return m_dataset; }

    QVariant Value() const;
    bool IsNull() const;
    QString AsString() const;
    // Integers are 64-bit as SQLite's: AsInteger refuses (EDatabaseError) a value beyond int.
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    QDate AsDate() const;

    // Assigns the field of the current row; the dataset must be in edit or insert state.
    // The value is converted to the column's type (a text "12.5" for a double, "15/03/2009"
    // for a date); an unconvertible value raises EDatabaseError. A null variant empties it.
    void SetValue(const QVariant& value);
    void Clear() { SetValue(QVariant()); }
    // Assigns what the user typed. Numbers take "," or "." as the decimal separator. A text
    // that does not convert raises EDatabaseError and is kept as the field's refused text: the
    // row then cannot be posted until the field is typed again or assigned.
    void SetText(const QString& texte);
    // The refused text of the row being edited; empty when there is none.
    QString RefusedText() const;

    // The value as shown (display mask for numbers, dd/mm/yyyy for dates) and as edited.
    QString DisplayText() const;
    QString EditText() const;

    QString DisplayLabel() const { return m_label.isEmpty() ? m_name : m_label; }
    void SetDisplayLabel(const QString& label) { m_label = label; }
    int DisplayWidth() const { return m_width; }
    void SetDisplayWidth(int width) { m_width = width; }
    Qt::Alignment Alignment() const;
    void SetAlignment(Qt::Alignment a) { m_alignment = a; }
    QString DisplayFormat() const { return m_displayFormat; }
    void SetDisplayFormat(const QString& mask) { m_displayFormat = mask; }
    QString EditFormat() const { return m_editFormat; }
    void SetEditFormat(const QString& mask) { m_editFormat = mask; }
    bool ReadOnly() const { return m_readOnly || IsCalculated(); }
    void SetReadOnly(bool ro) { m_readOnly = ro; }

    // Column index in the stored row; -1 for a computed field.
    int Column() const { return m_column; }
    void SetCalcul(Calcul calcul) { m_calcul = std::move(calcul); }

    // The conversion applied on assignment; throws on an unconvertible value.
    QVariant Convertir(const QVariant& value) const;

private:
    friend class TDataSet;
    QString texteNombre(const QString& mask) const;

    TDataSet& m_dataset;
    QString m_name;
    TFieldType m_type;
    int m_size;
    int m_column;
    Calcul m_calcul;
    QString m_label;
    int m_width = 0;
    Qt::Alignment m_alignment;
    QString m_displayFormat;
    QString m_editFormat;
    bool m_readOnly = false;
};

// A double written with a FormatFloat-like mask ("### ### ##0.00", "###0.00"): the decimals
// are the mask's, the integer digits are grouped by three when the mask holds blanks.
QString FormatMasque(const QString& mask, double value);
