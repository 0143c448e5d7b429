/*
 * Builds the text of an SQL date comparison from separate year, month and day tests, inserting the
 * column name as given.
 */
#include "UCVFiltreDate.h"

QString FiltreDate(const QString& operateur, const QString& colonne, const QDate& jour) {
    const QString c = colonne;
    const QString y = QStringLiteral("'%1'").arg(jour.year());
    const QString m = QString::number(jour.month());
    const QString d = QString::number(jour.day());
    if (operateur == "=") {
        return "(year(" + c + ")=" + y + ") and (month(" + c + ")=" + m + ") and (day(" + c +
               ")=" + d + ")";
    }
    QString strict;
    if (operateur == "<=" || operateur == "<") {
        strict = ")<";
    } else if (operateur == ">=" || operateur == ">") {
        strict = ")>";
    } else {
        return {};
    }
    // Year and month compare strictly because a tie passes to the next part; only the day uses the
    // operator itself. For "<=" and 15 March 2024: year below 2024, or same year and month below
    // 3, or same month and day <= 15.
    return "( (year(" + c + strict + y + ")or" + "  ((year(" + c + ")=" + y + ")and(month(" + c +
           strict + m + "))or" + "  ((year(" + c + ")=" + y + ")and(month(" + c + ")=" + m +
           ")and(day(" + c + ")" + operateur + d + "))  )";
}
