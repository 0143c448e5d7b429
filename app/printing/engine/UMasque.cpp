/*
 * Turns a number into text through a display mask. FormaterMasque cuts the mask into sections at
 * ';', rounds the value to the decimals of the first one, picks a section by whether the rounded
 * value is positive, negative or zero, and lays the digits into its placeholders. Rounding works
 * on decimal digits held as text, so a value's binary error does not tip a half the wrong way.
 * Quotes stay in the mask until Elements removes them, which lets the earlier cuts pass over a
 * quoted ';' or '.'. TFormatsMasque keeps the results for the last mask it was given.
 */
#include "UMasque.h"

#include <QStringList>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <string>

namespace {

struct Decimal {
    bool negatif = false;
    std::string entier; // no leading zeros; empty for 0
    std::string fraction;
};

// The value's decimal digits to 15 significant digits, rounded to `decimales`.
Decimal Arrondir(double valeur, int decimales) {
    Decimal d;
    d.negatif = valeur < 0;
    std::array<char, 64> tampon{};
    // 14 digits after the point make 15 in all: 1.005 is written 1.00500000000000e+00, which hides
    // the binary error just below the half.
    auto [fin, ec] = std::to_chars(tampon.data(), tampon.data() + tampon.size(), std::fabs(valeur),
                                   std::chars_format::scientific, 14);
    if (ec != std::errc()) {
        return d;
    }
    const std::string texte(tampon.data(), fin);
    const auto e = texte.find('e');
    std::string chiffres;
    for (char c : texte.substr(0, e)) {
        if (c != '.') {
            chiffres += c;
        }
    }
    const int exposant = std::stoi(texte.substr(e + 1));
    // Digits before the decimal point: exposant + 1.
    const int avant = exposant + 1;
    std::string entier;
    std::string fraction;
    if (avant <= 0) {
        // The zeros between the point and the first digit come back here: 0.05 has exponent -2, so
        // avant is -1 and one zero goes before the 5.
        fraction = std::string(size_t(-avant), '0') + chiffres;
    } else if (avant >= int(chiffres.size())) {
        entier = chiffres + std::string(size_t(avant - int(chiffres.size())), '0');
    } else {
        entier = chiffres.substr(0, size_t(avant));
        fraction = chiffres.substr(size_t(avant));
    }
    // At least one digit past the kept ones must exist, since fraction[decimales] is read next,
    // even when no decimals are asked for.
    fraction.resize(size_t(std::max<int>(int(fraction.size()), decimales + 1)), '0');
    const bool hausse = fraction[size_t(decimales)] >= '5';
    fraction.resize(size_t(decimales));
    std::string tout = entier + fraction;
    if (hausse) {
        // The carry runs through both parts as one string: 9.995 at two decimals is 999 followed
        // by a 5, turns to 000 and gains a 1 in front, giving 1000.
        int i = int(tout.size()) - 1;
        while (i >= 0 && tout[size_t(i)] == '9') {
            tout[size_t(i)] = '0';
            --i;
        }
        if (i < 0) {
            tout.insert(tout.begin(), '1');
        } else {
            ++tout[size_t(i)];
        }
    }
    // Split from the right, because the carry may have added a digit on the left: 1000 gives 10
    // and 00.
    d.entier = tout.substr(0, tout.size() - size_t(decimales));
    d.fraction = tout.substr(tout.size() - size_t(decimales));
    const auto premier = d.entier.find_first_not_of('0');
    d.entier = premier == std::string::npos ? std::string() : d.entier.substr(premier);
    // A value rounded to nothing loses its sign, so -0.001 at two decimals prints no minus.
    if (d.entier.empty() && d.fraction.find_first_not_of('0') == std::string::npos) {
        d.negatif = false;
    }
    return d;
}

// One section split into its integer and decimal parts; quoted text kept as literal marks.
struct Section {
    QString entier;
    QString fraction;
    bool virgule = false;
};

// Cuts the mask at each ';' outside quotes and leaves the quotes in. The list has at least one
// item, so sections[0] can be read for any mask. An unclosed quote runs to the end of the mask.
QList<QString> Sections(const QString& masque) {
    QList<QString> sections;
    QString courante;
    QChar guillemet;
    for (QChar c : masque) {
        if (!guillemet.isNull()) {
            courante += c;
            if (c == guillemet) {
                guillemet = QChar();
            }
        } else if (c == '\'' || c == '"') {
            guillemet = c;
            courante += c;
        } else if (c == ';') {
            sections << courante;
            courante.clear();
        } else {
            courante += c;
        }
    }
    sections << courante;
    return sections;
}

// Elements of a mask part: a placeholder ('0' or '#') or literal text.
struct Element {
    QChar marque; // '0', '#' or null for text
    QString texte;
};

// Quoted text becomes one element without its quotes, so a '0' or '#' inside it is plain text;
// outside quotes each character is an element of its own. Text after an unclosed quote is kept as
// literal.
QList<Element> Elements(const QString& partie) {
    QList<Element> elements;
    QChar guillemet;
    QString texte;
    for (QChar c : partie) {
        if (!guillemet.isNull()) {
            if (c == guillemet) {
                guillemet = QChar();
                elements << Element{QChar(), texte};
                texte.clear();
            } else {
                texte += c;
            }
        } else if (c == '\'' || c == '"') {
            guillemet = c;
        } else if (c == '0' || c == '#') {
            elements << Element{c, {}};
        } else {
            elements << Element{QChar(), QString(c)};
        }
    }
    if (!texte.isEmpty()) {
        elements << Element{QChar(), texte};
    }
    return elements;
}

// Cuts at the first '.' outside quotes; a later one stays in the decimal part as literal text.
Section Decouper(const QString& section) {
    Section s;
    QChar guillemet;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (!guillemet.isNull()) {
            if (c == guillemet) {
                guillemet = QChar();
            }
        } else if (c == '\'' || c == '"') {
            guillemet = c;
        } else if (c == '.') {
            s.entier = section.left(i);
            s.fraction = section.mid(i + 1);
            s.virgule = true;
            return s;
        }
    }
    s.entier = section;
    return s;
}

// `d` must already be rounded to Decimales(s) places, so that its fraction holds one digit for
// each decimal placeholder.
QString Appliquer(const Decimal& d, const Section& s) {
    const QList<Element> entiers = Elements(s.entier);
    const QList<Element> fractions = Elements(s.fraction);

    // Integer part, from the right.
    QString resultat;
    QString enAttente; // literal text printed only when a digit comes to its left
    int reste = int(d.entier.size());
    // The leftmost integer placeholder, which the loop from right to left reaches last.
    int dernierePlace = -1;
    for (int i = 0; i < entiers.size(); ++i) {
        if (!entiers[i].marque.isNull()) {
            dernierePlace = i;
            break;
        }
    }
    for (int i = int(entiers.size()) - 1; i >= 0; --i) {
        const Element& e = entiers[i];
        if (e.marque.isNull()) {
            if (i < dernierePlace || dernierePlace < 0) {
                resultat.prepend(e.texte); // text before every digit: always printed
            } else {
                enAttente.prepend(e.texte);
            }
            continue;
        }
        QString chiffre;
        if (reste > 0) {
            chiffre = QChar(d.entier[size_t(reste - 1)]);
            --reste;
            // The leftmost placeholder takes all the digits still left, so a short mask does not
            // cut the number: 1234567 through "##0" keeps its seven digits.
            if (i == dernierePlace && reste > 0) {
                chiffre = QString::fromStdString(d.entier.substr(0, size_t(reste))) + chiffre;
                reste = 0;
            }
        } else if (e.marque == '0') {
            chiffre = QStringLiteral("0");
        }
        if (!chiffre.isEmpty()) {
            resultat.prepend(enAttente);
            enAttente.clear();
            resultat.prepend(chiffre);
        }
    }
    if (reste > 0) { // a mask without integer placeholders
        resultat.prepend(QString::fromStdString(d.entier.substr(0, size_t(reste))));
    }

    // Decimal part: digits up to the last '0' always, the rest when not trailing zeros.
    int obligatoires = 0;
    int places = 0;
    for (const Element& e : fractions) {
        if (!e.marque.isNull()) {
            ++places;
            if (e.marque == '0') {
                obligatoires = places;
            }
        }
    }
    int utiles = int(d.fraction.size());
    // 1.5 through "0.0##" has the digits 500 and one obligatory place, so two zeros go and ".5" is
    // left.
    while (utiles > obligatoires && d.fraction[size_t(utiles - 1)] == '0') {
        --utiles;
    }
    QString decimales;
    int rang = 0;
    for (const Element& e : fractions) {
        if (e.marque.isNull()) {
            decimales += e.texte;
        } else {
            if (rang < utiles) {
                decimales += QChar(d.fraction[size_t(rang)]);
            }
            ++rang;
        }
    }
    // With no decimal digit left the point goes too: 3 through "0.##" gives "3".
    if (s.virgule && utiles > 0) {
        resultat += '.' + decimales;
    }
    return resultat;
}

int Decimales(const Section& s) {
    int n = 0;
    for (const Element& e : Elements(s.fraction)) {
        if (!e.marque.isNull()) {
            ++n;
        }
    }
    return n;
}

} // namespace

QString FormaterMasque(double valeur, const QString& masque) {
    if (!std::isfinite(valeur)) {
        return QString();
    }
    if (masque.isEmpty()) {
        return QString::number(valeur, 'g', 15);
    }
    const QList<QString> sections = Sections(masque);
    Section positive = Decouper(sections[0]);
    // The rounded value decides the section: -0.004 through "0.00;(0.00);-" counts as zero, not as
    // negative.
    Decimal d = Arrondir(valeur, Decimales(positive));
    const bool zero = d.entier.empty() && d.fraction.find_first_not_of('0') == std::string::npos;
    if (zero && sections.size() > 2 && !sections[2].isEmpty()) {
        const Section s = Decouper(sections[2]);
        return Appliquer(Arrondir(0, Decimales(s)), s);
    }
    if (d.negatif && sections.size() > 1 && !sections[1].isEmpty()) {
        const Section s = Decouper(sections[1]);
        // Rounded again from the positive value, since this section may have other decimals than
        // the first and shows the sign in its own way.
        Decimal n = Arrondir(-valeur, Decimales(s));
        return Appliquer(n, s);
    }
    const QString texte = Appliquer(d, positive);
    // Without a negative section the minus goes before everything, the mask's leading text
    // included.
    return d.negatif ? '-' + texte : texte;
}

QString TFormatsMasque::Formater(double valeur, const QString& masque) {
    // Values are told apart by their bits: -0.0 and 0.0 may not print alike.
    constexpr qsizetype kTextesMax = 4096;
    // Only one mask is remembered at a time, so alternating between two masks empties the store at
    // each call. A full store is emptied as a whole.
    if (masque != m_masque || m_textes.size() >= kTextesMax) {
        m_masque = masque;
        m_textes.clear();
    }
    const auto cle = std::bit_cast<quint64>(valeur);
    auto it = m_textes.constFind(cle);
    if (it == m_textes.constEnd()) {
        it = m_textes.insert(cle, FormaterMasque(valeur, masque));
    }
    return *it;
}
