/*
 * Reads and writes spreadsheet references and adjusts the ones inside formulas when rows are
 * deleted, inserted or copied. The three formula functions share RemplacerReferences, which skips
 * string literals, finds references with one regular expression and passes each match to a
 * callback that returns its new text. Deletion and insertion first ask SurFeuille whether the
 * reference belongs to the changed sheet; a copy shifts relative references whatever their sheet.
 * No state is kept between calls apart from the compiled expression.
 */
#include "UReferenceCellule.h"

#include <QRegularExpression>

namespace {

// The last cell a spreadsheet can have, XFD1048576: a longer reference names no cell (and its
// letters or digits would overflow an int).
constexpr int kColonnesMax = 16384;
constexpr int kLignesMax = 1048576;

} // namespace

TCellule LireReference(const QString& reference) {
    TCellule c;
    bool colonneHors = false;
    bool ligneHors = false;
    const QString texte = reference.trimmed().toUpper();
    for (const QChar ch : texte) {
        if (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z') && !colonneHors) {
            // Base 26 with digits 1 to 26 and no zero: "AB" gives 1, then 1 * 26 + 2 = 28.
            c.colonne = c.colonne * 26 + (ch.unicode() - 'A' + 1);
            // Reading letters stops at the first value past the limit, so the number never exceeds
            // 16384 * 26 + 26 and cannot overflow. "XFE" gives 16385 and ends as column 0, while
            // the row is still read.
            colonneHors = c.colonne > kColonnesMax;
        } else if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9') && !ligneHors) {
            c.ligne = c.ligne * 10 + (ch.unicode() - '0');
            ligneHors = c.ligne > kLignesMax;
        }
    }
    if (colonneHors) {
        c.colonne = 0;
    }
    if (ligneHors) {
        c.ligne = 0;
    }
    return c;
}

QString NomColonne(int colonne) {
    QString nom;
    while (colonne > 0) {
        // Subtracting 1 makes up for the missing zero digit: 52 gives 51 % 26 = 25, "Z", then 51 /
        // 26 = 1, "A", hence "AZ". Zero or a negative column gives an empty name.
        const int reste = (colonne - 1) % 26;
        nom.prepend(QChar('A' + reste));
        colonne = (colonne - 1) / 26;
    }
    return nom;
}

QString NomCellule(int ligne, int colonne) {
    return NomColonne(colonne) + QString::number(ligne);
}

// Dollar signs are accepted, so "$23:$33" gives 23 and 33. A reversed range such as "33:23", a row
// below 1 or an empty text is refused. The two outputs may have been changed even when the result
// is false.
bool LireLignes(const QString& texte, int& premiere, int& derniere) {
    const QStringList morceaux = texte.trimmed().split(QLatin1Char(':'));
    if (morceaux.size() > 2) {
        return false;
    }
    bool ok1 = false;
    bool ok2 = true;
    premiere = morceaux[0].trimmed().remove(QLatin1Char('$')).toInt(&ok1);
    derniere = morceaux.size() == 2 ? morceaux[1].trimmed().remove(QLatin1Char('$')).toInt(&ok2)
                                    : premiere;
    if (!ok1 || !ok2 || premiere < 1 || derniere < premiere) {
        return false;
    }
    return true;
}

// With premiere 5 and nombre 3, rows 5 to 7 go: row 4 stays 4, row 6 gives 0 and row 8 becomes 5.
int LigneApresSuppression(int ligne, int premiere, int nombre) {
    if (ligne < premiere) {
        return ligne;
    }
    if (ligne >= premiere + nombre) {
        return ligne - nombre;
    }
    return 0;
}

namespace {

// An optional sheet prefix ('Sheet 1'! or Sheet1!), then a cell or a range of cells.
const QRegularExpression& MotifReference() {
    // Groups used by the callbacks: 1 is the sheet prefix with its "!", 2 to 5 are the column
    // dollar, letters, row dollar and digits of the first cell, 6 to 9 the same for the second and
    // empty for a single cell. The tests on both sides reject pieces of longer names and function
    // calls such as LOG10(.
    static const QRegularExpression motif(
        QStringLiteral("(?<![A-Za-z0-9_.\\$])((?:'(?:[^']|'')+'|[A-Za-z0-9_.]+)!)?"
                       "(\\$?)([A-Z]{1,3})(\\$?)([0-9]+)"
                       "(?::(\\$?)([A-Z]{1,3})(\\$?)([0-9]+))?(?![A-Za-z0-9_(])"));
    return motif;
}

// Expects a prefix ending in "!". Quotes are removed and doubled apostrophes undone, so 'L''an'!
// gives L'an, the form in which callers name a sheet.
QString NomFeuilleDuPrefixe(QString prefixe) {
    prefixe.chop(1); // the "!"
    if (prefixe.startsWith(QLatin1Char('\''))) {
        prefixe =
            prefixe.mid(1, prefixe.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    }
    return prefixe;
}

// Replaces every reference outside string literals through `remplacer`.
template <typename F>
QString RemplacerReferences(const QString& formule, F remplacer) {
    QString resultat;
    int i = 0;
    const int n = formule.size();
    while (i < n) {
        // Copy string literals as they are.
        if (formule[i] == QLatin1Char('"')) {
            int j = formule.indexOf(QLatin1Char('"'), i + 1);
            // An unclosed literal runs to the end of the formula. A doubled quote inside a
            // literal, as in "a""b", reads as two literals side by side, and both are copied
            // unchanged.
            j = j < 0 ? n : j + 1;
            resultat += formule.mid(i, j - i);
            i = j;
            continue;
        }
        int fin = formule.indexOf(QLatin1Char('"'), i);
        fin = fin < 0 ? n : fin;
        const QString morceau = formule.mid(i, fin - i);
        int dernier = 0;
        auto it = MotifReference().globalMatch(morceau);
        while (it.hasNext()) {
            const auto m = it.next();
            // Text between two matches is copied as it stands; match positions count from the
            // start of morceau, not of the formula.
            resultat += morceau.mid(dernier, m.capturedStart() - dernier);
            resultat += remplacer(m);
            dernier = m.capturedEnd();
        }
        resultat += morceau.mid(dernier);
        i = fin;
    }
    return resultat;
}

// Whether a reference with this sheet prefix names a cell of `feuille`: a reference without
// one stays on its own sheet, which is `feuille` when none is named or when the caller says so.
bool SurFeuille(const QString& prefixe, const QString& feuille, bool sansPrefixeSurFeuille) {
    return prefixe.isEmpty()
               ? (feuille.isEmpty() || sansPrefixeSurFeuille)
               : NomFeuilleDuPrefixe(prefixe).compare(feuille, Qt::CaseInsensitive) == 0;
}

} // namespace

QString ReferencesApresSuppression(const QString& formule, int premiere, int nombre,
                                   const QString& feuille, bool sansPrefixeSurFeuille) {
    const int derniere = premiere + nombre - 1;
    return RemplacerReferences(formule, [&](const QRegularExpressionMatch& m) -> QString {
        const QString prefixe = m.captured(1);
        if (!SurFeuille(prefixe, feuille, sansPrefixeSurFeuille)) {
            return m.captured(0);
        }
        const int l1 = m.captured(5).toInt();
        if (m.captured(9).isEmpty()) {
            const int l = LigneApresSuppression(l1, premiere, nombre);
            if (l == 0) {
                return prefixe + QStringLiteral("#REF!");
            }
            return prefixe + m.captured(2) + m.captured(3) + m.captured(4) + QString::number(l);
        }
        const int l2 = m.captured(9).toInt();
        // An end inside the deleted rows moves to the nearest row kept: the start to the row that
        // takes the place of premiere, the end to the one just above. Deleting rows 5 to 7 turns
        // A3:A10 into A3:A7, A6:A10 into A5:A7 and A3:A6 into A3:A4.
        int debut = l1 < premiere ? l1 : (l1 > derniere ? l1 - nombre : premiere);
        int fin = l2 < premiere ? l2 : (l2 > derniere ? l2 - nombre : premiere - 1);
        // The whole range was deleted: for A5:A7 the start is 5 and the end 4.
        if (fin < debut) {
            return prefixe + QStringLiteral("#REF!");
        }
        return prefixe + m.captured(2) + m.captured(3) + m.captured(4) + QString::number(debut) +
               QLatin1Char(':') + m.captured(6) + m.captured(7) + m.captured(8) +
               QString::number(fin);
    });
}

QString ReferencesDeplacees(const QString& formule, int decalage, int decalageColonnes) {
    return RemplacerReferences(formule, [&](const QRegularExpressionMatch& m) -> QString {
        auto ligne = [&](int dollar, int chiffres) {
            const int l = m.captured(chiffres).toInt();
            // A dollar sign fixes the row: moved by 3 rows, B2+$C$1 becomes B5+$C$1.
            return m.captured(dollar).isEmpty() ? QString::number(l + decalage)
                                                : QString::number(l);
        };
        auto colonne = [&](int dollar, int lettres) {
            if (!m.captured(dollar).isEmpty() || decalageColonnes == 0) {
                return m.captured(lettres);
            }
            // The letters alone are read as a reference to get their number: "AB" moved by one
            // column is 28 + 1 = 29, "AC".
            const int c = LireReference(m.captured(lettres)).colonne + decalageColonnes;
            return c >= 1 ? NomColonne(c) : QStringLiteral("#REF!");
        };
        QString r = m.captured(1) + m.captured(2) + colonne(2, 3) + m.captured(4) + ligne(4, 5);
        if (!m.captured(9).isEmpty()) {
            r += QLatin1Char(':') + m.captured(6) + colonne(6, 7) + m.captured(8) + ligne(8, 9);
        }
        return r;
    });
}

QString ReferencesApresInsertion(const QString& formule, int avant, int nombre,
                                 const QString& feuille, bool sansPrefixeSurFeuille) {
    return RemplacerReferences(formule, [&](const QRegularExpressionMatch& m) -> QString {
        const QString prefixe = m.captured(1);
        if (!SurFeuille(prefixe, feuille, sansPrefixeSurFeuille)) {
            return m.captured(0);
        }
        // Absolute or not, a reference follows the row it names.
        auto ligne = [&](int chiffres) {
            const int l = m.captured(chiffres).toInt();
            // Each end of a range moves on its own. With 2 rows inserted above row 10, A5:A12
            // grows to A5:A14 and A10 becomes A12, but A5:A9, which ends just above the insertion,
            // does not change.
            return QString::number(l >= avant ? l + nombre : l);
        };
        QString r = prefixe + m.captured(2) + m.captured(3) + m.captured(4) + ligne(5);
        if (!m.captured(9).isEmpty()) {
            r += QLatin1Char(':') + m.captured(6) + m.captured(7) + m.captured(8) + ligne(9);
        }
        return r;
    });
}
