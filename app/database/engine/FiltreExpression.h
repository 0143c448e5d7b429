#pragma once

#include <QString>
#include <QVariantList>

#include <functional>

class TField;

// A dataset filter expression made SQL: comparisons of a field with a literal
// ("date_op='15/03/2009'", "code_art>0", "num_mvt=0"), joined with and/or/not and parentheses.
// Literals are converted to the field's type (a date in the short format compares as a day)
// and passed as parameters, never spliced. Raises EDatabaseError on a malformed expression or
// an unknown field.
struct FiltreSQL {
    QString sql;
    QVariantList params;
};
FiltreSQL TraduireFiltre(const QString& expression,
                         const std::function<TField*(const QString&)>& champ);
