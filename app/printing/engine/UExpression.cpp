/*
 * Turns the text of an expression into a tree of nodes and computes its value. Analyser hands the
 * text to a recursive descent parser, which gives back a tree or the first reason it failed.
 * Evaluer walks that tree without changing it and reads fields through the caller's function.
 * Aggregates keep their running state in their own nodes, so a caller clears them with
 * Reinitialiser, calls Accumuler once per detail line, then asks Evaluer for the result. Without a
 * valid tree, Evaluer gives an invalid value.
 */
#include "UExpression.h"

#include <QDate>

#include <algorithm>
#include <vector>

namespace {

enum class Genre { Nombre, Texte, Champ, Oppose, Binaire, Agregat };
enum class Agregat { Somme, Compte, Min, Max, Moyenne };

bool EstTexte(const QVariant& v) {
    return v.typeId() == QMetaType::QString;
}

} // namespace

// A text must be a number as a whole once trimmed: " 12.5 " gives 12.5, while "12,5" and "abc"
// give 0. Arithmetic on an empty field therefore goes on with 0 instead of failing.
double NombreDe(const QVariant& v) {
    if (!v.isValid() || v.isNull()) {
        return 0;
    }
    if (EstTexte(v)) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? d : 0;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0;
}

// One node of the tree, owning its operands. Oppose and an aggregate use gauche alone, Binaire
// uses both sides, constants and fields use neither. For count() without a value, gauche stays
// null.
struct TExpressionEtat::Noeud {
    Genre genre = Genre::Nombre;
    QVariant valeur; // number or text constant; field name
    QChar op;
    Agregat agregat = Agregat::Somme;
    std::unique_ptr<Noeud> gauche;
    std::unique_ptr<Noeud> droite;
    // Aggregate state.
    double total = 0;
    qint64 compte = 0;
    bool vu = false;

    QVariant Evaluer(const Lecteur& lire) const {
        switch (genre) {
        case Genre::Nombre:
        case Genre::Texte:
            return valeur;
        case Genre::Champ:
            // Calling an empty std::function would throw, so a missing reader makes the field an
            // invalid value, which arithmetic then takes as 0.
            return lire ? lire(valeur.toString()) : QVariant();
        case Genre::Oppose:
            return -NombreDe(gauche->Evaluer(lire));
        case Genre::Binaire: {
            const QVariant a = gauche->Evaluer(lire);
            const QVariant b = droite->Evaluer(lire);
            // The types of the two results decide between joining and adding, and chains group
            // from the left: 1 + 2 + 'A' gives "3A", but 'A' + 1 + 2 gives "A12".
            if (op == '+' && (EstTexte(a) || EstTexte(b))) {
                return a.toString() + b.toString();
            }
            const double x = NombreDe(a);
            const double y = NombreDe(b);
            switch (op.unicode()) {
            case '+':
                return x + y;
            case '-':
                return x - y;
            case '*':
                return x * y;
            default:
                return y == 0 ? 0.0 : x / y;
            }
        }
        case Genre::Agregat:
            switch (agregat) {
            case Agregat::Compte:
                return double(compte);
            case Agregat::Moyenne:
                return compte == 0 ? 0.0 : total / double(compte);
            // Sum, min and max share total, which is 0 as long as no line was accumulated.
            default:
                return total;
            }
        }
        return {};
    }

    // Walks down to the aggregates and feeds them their argument's value on the current line;
    // fields and constants outside an aggregate keep no state. In sum(a) / count(), one call
    // updates both sides of the division.
    void Accumuler(const Lecteur& lire) {
        if (genre == Genre::Agregat) {
            const double v = gauche ? NombreDe(gauche->Evaluer(lire)) : 0;
            switch (agregat) {
            case Agregat::Somme:
            case Agregat::Moyenne:
                total += v;
                break;
            case Agregat::Compte:
                break;
            case Agregat::Min:
                total = vu ? std::min(total, v) : v;
                break;
            case Agregat::Max:
                total = vu ? std::max(total, v) : v;
                break;
            }
            // Lines whose value is empty or not a number count too, so the average of 10, an empty
            // value and 20 is 30 / 3 = 10, and count(x) equals count().
            ++compte;
            vu = true;
            return;
        }
        if (gauche) {
            gauche->Accumuler(lire);
        }
        if (droite) {
            droite->Accumuler(lire);
        }
    }

    void Reinitialiser() {
        total = 0;
        compte = 0;
        vu = false;
        if (gauche) {
            gauche->Reinitialiser();
        }
        if (droite) {
            droite->Reinitialiser();
        }
    }

    bool ContientAgregat() const {
        return genre == Genre::Agregat || (gauche && gauche->ContientAgregat()) ||
               (droite && droite->ContientAgregat());
    }
};

namespace {

using Noeud = TExpressionEtat::Noeud;

// Recursive descent: somme := produit (('+'|'-') produit)*; produit := facteur (('*'|'/')
// facteur)*; facteur := nombre | texte | nom | nom '(' somme? ')' | '-' facteur | '(' somme ')'.
class Analyseur {
public:
    explicit Analyseur(const QString& t) : m_t(t) {}

    // The whole text must be used up: "2 3" parses 2, then fails on the rest. In that case n is
    // still a valid tree, hence the test on m_erreur rather than on n.
    std::unique_ptr<Noeud> Tout(QString& erreur) {
        auto n = Somme();
        Blancs();
        if (n && m_i < m_t.size()) {
            Echec(QStringLiteral("texte inattendu « %1 »").arg(m_t.mid(m_i)));
        }
        if (!m_erreur.isEmpty()) {
            erreur = m_erreur;
            return nullptr;
        }
        return n;
    }

private:
    void Blancs() {
        while (m_i < m_t.size() && m_t[m_i].isSpace()) {
            ++m_i;
        }
    }
    bool Prendre(QChar c) {
        Blancs();
        if (m_i < m_t.size() && m_t[m_i] == c) {
            ++m_i;
            return true;
        }
        return false;
    }
    std::unique_ptr<Noeud> Echec(const QString& pourquoi) {
        if (m_erreur.isEmpty()) {
            m_erreur = pourquoi;
        }
        return nullptr;
    }
    static std::unique_ptr<Noeud> Binaire(QChar op, std::unique_ptr<Noeud> a,
                                          std::unique_ptr<Noeud> b) {
        auto n = std::make_unique<Noeud>();
        n->genre = Genre::Binaire;
        n->op = op;
        n->gauche = std::move(a);
        n->droite = std::move(b);
        return n;
    }

    // The tree built so far becomes the left side of the next operator, so 10 - 2 - 3 is (10 - 2)
    // - 3 = 5. Produit finishes its factors before the sum sees them, so 2 + 3 * 4 is 14.
    std::unique_ptr<Noeud> Somme() {
        auto n = Produit();
        while (n) {
            Blancs();
            if (m_i >= m_t.size() || (m_t[m_i] != '+' && m_t[m_i] != '-')) {
                break;
            }
            const QChar op = m_t[m_i++];
            auto d = Produit();
            if (!d) {
                return nullptr;
            }
            n = Binaire(op, std::move(n), std::move(d));
        }
        return n;
    }

    std::unique_ptr<Noeud> Produit() {
        auto n = Facteur();
        while (n) {
            Blancs();
            if (m_i >= m_t.size() || (m_t[m_i] != '*' && m_t[m_i] != '/')) {
                break;
            }
            const QChar op = m_t[m_i++];
            auto d = Facteur();
            if (!d) {
                return nullptr;
            }
            n = Binaire(op, std::move(n), std::move(d));
        }
        return n;
    }

    std::unique_ptr<Noeud> Facteur() {
        Blancs();
        if (m_i >= m_t.size()) {
            return Echec(QStringLiteral("expression incomplète"));
        }
        const QChar c = m_t[m_i];
        if (c == '-') {
            ++m_i;
            auto f = Facteur();
            if (!f) {
                return nullptr;
            }
            auto n = std::make_unique<Noeud>();
            n->genre = Genre::Oppose;
            n->gauche = std::move(f);
            return n;
        }
        if (c == '(') {
            ++m_i;
            auto n = Somme();
            if (n && !Prendre(')')) {
                return Echec(QStringLiteral("« ) » attendue"));
            }
            return n;
        }
        if (c == '\'' || c == '"') {
            // A text ends at the next quote of the same kind, so the other kind may stand inside
            // it; there is no escape sign.
            const int fin = m_t.indexOf(c, m_i + 1);
            if (fin < 0) {
                return Echec(QStringLiteral("texte sans fin"));
            }
            auto n = std::make_unique<Noeud>();
            n->genre = Genre::Texte;
            n->valeur = m_t.mid(m_i + 1, fin - m_i - 1);
            m_i = fin + 1;
            return n;
        }
        if (c.isDigit() || c == '.') {
            int fin = m_i;
            while (fin < m_t.size() && (m_t[fin].isDigit() || m_t[fin] == '.')) {
                ++fin;
            }
            bool ok = false;
            const double v = m_t.mid(m_i, fin - m_i).toDouble(&ok);
            if (!ok) {
                return Echec(
                    QStringLiteral("nombre illisible « %1 »").arg(m_t.mid(m_i, fin - m_i)));
            }
            m_i = fin;
            auto n = std::make_unique<Noeud>();
            n->valeur = v;
            return n;
        }
        if (c.isLetter() || c == '_') {
            int fin = m_i;
            while (fin < m_t.size() &&
                   (m_t[fin].isLetterOrNumber() || m_t[fin] == '_' || m_t[fin] == '.')) {
                ++fin;
            }
            const QString nom = m_t.mid(m_i, fin - m_i);
            m_i = fin;
            if (Prendre('(')) {
                return Fonction(nom);
            }
            auto n = std::make_unique<Noeud>();
            n->genre = Genre::Champ;
            n->valeur = nom;
            return n;
        }
        return Echec(QStringLiteral("caractère inattendu « %1 »").arg(c));
    }

    std::unique_ptr<Noeud> Fonction(const QString& nom) {
        static const std::vector<std::pair<QString, Agregat>> connus = {
            {QStringLiteral("sum"), Agregat::Somme},
            {QStringLiteral("count"), Agregat::Compte},
            {QStringLiteral("min"), Agregat::Min},
            {QStringLiteral("max"), Agregat::Max},
            {QStringLiteral("average"), Agregat::Moyenne},
            {QStringLiteral("avg"), Agregat::Moyenne}};
        const auto it = std::find_if(connus.begin(), connus.end(), [&](const auto& p) {
            return p.first.compare(nom, Qt::CaseInsensitive) == 0;
        });
        if (it == connus.end()) {
            return Echec(QStringLiteral("fonction inconnue « %1 »").arg(nom));
        }
        auto n = std::make_unique<Noeud>();
        n->genre = Genre::Agregat;
        n->agregat = it->second;
        if (Prendre(')')) {
            if (n->agregat != Agregat::Compte) {
                return Echec(QStringLiteral("« %1 » demande une valeur").arg(nom));
            }
            return n;
        }
        n->gauche = Somme();
        if (!n->gauche) {
            return nullptr;
        }
        // Noeud::Accumuler does not go below an aggregate, so an inner one would not be fed and
        // would stay at 0; sum(max(a)) is refused here.
        if (n->gauche->ContientAgregat()) {
            return Echec(QStringLiteral("agrégat dans un agrégat"));
        }
        if (!Prendre(')')) {
            return Echec(QStringLiteral("« ) » attendue"));
        }
        return n;
    }

    // A reference, not a copy: the text must outlive the parser. TExpressionEtat::Analyser passes
    // its own m_texte.
    const QString& m_t;
    int m_i = 0;
    QString m_erreur;
};

} // namespace

// These are defined here and not in the header because unique_ptr needs the complete Noeud to
// destroy it, and the header merely declares that type.
TExpressionEtat::TExpressionEtat() = default;
TExpressionEtat::~TExpressionEtat() = default;
TExpressionEtat::TExpressionEtat(TExpressionEtat&&) noexcept = default;
TExpressionEtat& TExpressionEtat::operator=(TExpressionEtat&&) noexcept = default;

bool TExpressionEtat::Analyser(const QString& texte) {
    m_texte = texte;
    // Tout writes a reason on failure alone, so the old one is cleared first. Replacing the tree
    // also discards what its aggregates had gathered.
    m_erreur.clear();
    m_racine.reset();
    Analyseur a(m_texte);
    m_racine = a.Tout(m_erreur);
    return m_racine != nullptr;
}

bool TExpressionEtat::ContientAgregat() const {
    return m_racine && m_racine->ContientAgregat();
}

QVariant TExpressionEtat::Evaluer(const Lecteur& lire) const {
    return m_racine ? m_racine->Evaluer(lire) : QVariant();
}

void TExpressionEtat::Accumuler(const Lecteur& lire) {
    if (m_racine) {
        m_racine->Accumuler(lire);
    }
}

void TExpressionEtat::Reinitialiser() {
    if (m_racine) {
        m_racine->Reinitialiser();
    }
}
