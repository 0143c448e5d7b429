/*
 * Translates a filter text by recursive descent: expr() joins with or, terme() with and, facteur()
 * handles not and parentheses, and comparaison() reads one field, operator and literal. They share
 * the cursor m_i, which moves forward only. Values are appended to one list in reading order, so
 * they match the question marks from left to right.
 */
#include "FiltreExpression.h"

#include "EDatabaseError.h"
#include "TField.h"

namespace {

class Traducteur {
public:
    Traducteur(const QString& t, const std::function<TField*(const QString&)>& champ)
        : m_t(t), m_champ(champ) {}

    FiltreSQL run() {
        FiltreSQL r;
        r.sql = expr(r.params);
        blancs();
        // Text left after a complete expression, such as a stray parenthesis, is an error rather
        // than being ignored.
        if (m_i < m_t.size()) {
            erreur();
        }
        return r;
    }

private:
    [[noreturn]] void erreur() const {
        throw EDatabaseError(QStringLiteral("Invalid filter expression: %1").arg(m_t));
    }
    void blancs() {
        while (m_i < m_t.size() && m_t[m_i].isSpace()) {
            ++m_i;
        }
    }
    // Moves past the word when it is found whole, else past the blanks alone. The test on the next
    // character keeps "order" from being read as "or".
    bool motCle(const char* mot) {
        blancs();
        const QString m = QString::fromLatin1(mot);
        if (m_t.mid(m_i, m.size()).compare(m, Qt::CaseInsensitive) != 0) {
            return false;
        }
        const int fin = m_i + int(m.size());
        if (fin < m_t.size() && (m_t[fin].isLetterOrNumber() || m_t[fin] == u'_')) {
            return false;
        }
        m_i = fin;
        return true;
    }
    QString expr(QVariantList& p) {
        QString s = terme(p);
        // Each operand is a whole terme(), so and binds tighter than or, as in SQL; the output
        // needs no added parentheses.
        while (motCle("or")) {
            s += QStringLiteral(" OR ") + terme(p);
        }
        return s;
    }
    QString terme(QVariantList& p) {
        QString s = facteur(p);
        while (motCle("and")) {
            s += QStringLiteral(" AND ") + facteur(p);
        }
        return s;
    }
    QString facteur(QVariantList& p) {
        // Applies to the next factor alone: "not a=1 and b=2" negates the first comparison.
        if (motCle("not")) {
            return QStringLiteral("NOT ") + facteur(p);
        }
        blancs();
        if (m_i < m_t.size() && m_t[m_i] == u'(') {
            ++m_i;
            const QString s = expr(p);
            blancs();
            if (m_i >= m_t.size() || m_t[m_i] != u')') {
                erreur();
            }
            ++m_i;
            return u'(' + s + u')';
        }
        return comparaison(p);
    }
    QString comparaison(QVariantList& p) {
        blancs();
        const int debut = m_i;
        while (m_i < m_t.size() && (m_t[m_i].isLetterOrNumber() || m_t[m_i] == u'_')) {
            ++m_i;
        }
        const QString nom = m_t.mid(debut, m_i - debut);
        TField* f = nom.isEmpty() ? nullptr : m_champ(nom);
        // A calculated field has no column that the SQL could name, so it is refused like an
        // unknown one.
        if (!f || f->IsCalculated()) {
            throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(nom));
        }
        blancs();
        QString op;
        // The two-character operators come first; otherwise "<=" would be taken as "<" and the "="
        // left where the literal should start.
        for (const char* o : {"<>", "<=", ">=", "=", "<", ">"}) {
            const QString c = QString::fromLatin1(o);
            if (m_t.mid(m_i, c.size()) == c) {
                op = c;
                m_i += int(c.size());
                break;
            }
        }
        if (op.isEmpty()) {
            erreur();
        }
        blancs();
        QVariant valeur;
        if (m_i < m_t.size() && m_t[m_i] == u'\'') {
            QString texte;
            ++m_i;
            for (;;) {
                if (m_i >= m_t.size()) {
                    erreur();
                }
                // A doubled quote stands for one quote within the text: 'L''ORGE' gives L'ORGE. A
                // single one ends it.
                if (m_t[m_i] == u'\'') {
                    if (m_i + 1 < m_t.size() && m_t[m_i + 1] == u'\'') {
                        texte += u'\'';
                        m_i += 2;
                        continue;
                    }
                    ++m_i;
                    break;
                }
                texte += m_t[m_i++];
            }
            valeur = texte;
        } else {
            const int d = m_i;
            while (m_i < m_t.size() &&
                   (m_t[m_i].isDigit() || m_t[m_i] == u'.' || m_t[m_i] == u'-')) {
                ++m_i;
            }
            bool ok = false;
            const double x = m_t.mid(d, m_i - d).toDouble(&ok);
            if (!ok) {
                erreur();
            }
            valeur = x;
        }
        p.append(f->Convertir(valeur));
        // Uses the field's own name rather than the spelling typed in the filter; quoting lets it
        // be a reserved word.
        return u'"' + f->FieldName() + QStringLiteral("\" ") + op + QStringLiteral(" ?");
    }

    // References, not copies: the translator must not outlive the call to TraduireFiltre().
    const QString& m_t;
    const std::function<TField*(const QString&)>& m_champ;
    int m_i = 0;
};

} // namespace

FiltreSQL TraduireFiltre(const QString& expression,
                         const std::function<TField*(const QString&)>& champ) {
    // A blank filter means no condition: the SQL and the parameters come back empty.
    if (expression.trimmed().isEmpty()) {
        return {};
    }
    return Traducteur(expression, champ).run();
}
