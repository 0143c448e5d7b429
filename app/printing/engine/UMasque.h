#pragma once

#include "UEtatCommun.h"

#include <QHash>
#include <QString>

// Numbers through a display mask, as the report layouts write them: "### ### ### ##0.00",
// "###########0.00". In the integer part '0' is a digit always printed and '#' a digit printed
// when significant; any other character is printed in its place only when a digit stands to its
// left, so "### ##0.00" gives "12.50" and "1 234.50" alike. In the decimal part '0' is a digit
// always printed and '#' one printed when not a trailing zero. Up to three sections separated by
// ';' serve positive, negative (printed without its sign) and zero values. Text between quotes
// is printed as it stands. The value is rounded half away from zero on its decimal digits as
// written to 15 significant digits, so 1.005 with two decimals gives 1.01.
QString FormaterMasque(double valeur, const QString& masque);

// FormaterMasque remembered for the values one control prints again and again (a table's
// zeros and prices): the same text, without formatting it again.
class TFormatsMasque {
public:
    QString Formater(double valeur, const QString& masque);

private:
    QString m_masque;
    QHash<quint64, QString> m_textes;
};
