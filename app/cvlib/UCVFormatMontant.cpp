#include "UCVFormatMontant.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// An amount rounded to two decimals, as decimal digits.
struct Arrondi {
    bool negatif = false;
    std::string entiers;  // at least one digit, no leading zeros
    std::string centimes; // two digits
};

// Adds one to a string of decimal digits; may grow it by one digit.
void incrementer(std::string& chiffres) {
    for (auto i = chiffres.size(); i-- > 0;) {
        if (chiffres[i] != '9') {
            ++chiffres[i];
            return;
        }
        chiffres[i] = '0';
    }
    chiffres.insert(chiffres.begin(), '1');
}

// Rounds half away from zero on the decimal digits of the value rather than on its binary
// form, so the amounts people type (1.005, 2.675) round the way they read. Below 1e15 the
// value is taken to 15 significant digits, the precision a double holds for decimals; above,
// its exact expansion has at most three decimals and is used as it is.
std::optional<Arrondi> arrondir(double x) {
    if (!std::isfinite(x)) {
        return std::nullopt;
    }
    const double a = std::fabs(x);
    std::array<char, 400> buf{};
    std::string chiffres;
    long point = 0; // number of integer digits in `chiffres`
    if (a < 1e15) {
        const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), a,
                                     std::chars_format::scientific, 14);
        const std::string s(buf.data(), r.ptr);
        const auto e = s.find('e');
        chiffres = s.substr(0, 1) + s.substr(2, e - 2);
        point = std::stol(s.substr(e + 1)) + 1;
        if (point < 1) {
            chiffres.insert(0, static_cast<size_t>(1 - point), '0');
            point = 1;
        }
    } else {
        const auto r =
            std::to_chars(buf.data(), buf.data() + buf.size(), a, std::chars_format::fixed, 3);
        std::string s(buf.data(), r.ptr);
        const auto dot = s.find('.');
        point = static_cast<long>(dot);
        chiffres = s.erase(dot, 1);
    }
    if (chiffres.size() < static_cast<size_t>(point + 3)) {
        chiffres.resize(static_cast<size_t>(point + 3), '0');
    }
    const bool arrondiHaut = chiffres[static_cast<size_t>(point + 2)] >= '5';
    chiffres.resize(static_cast<size_t>(point + 2));
    if (arrondiHaut) {
        const auto avant = chiffres.size();
        incrementer(chiffres);
        point += static_cast<long>(chiffres.size() - avant);
    }
    std::string entiers = chiffres.substr(0, static_cast<size_t>(point));
    const auto premier = entiers.find_first_not_of('0');
    entiers = premier == std::string::npos ? "0" : entiers.substr(premier);
    Arrondi out;
    out.entiers = std::move(entiers);
    out.centimes = chiffres.substr(static_cast<size_t>(point));
    // A negative amount that rounds to zero reads 0.00, never -0.00.
    out.negatif = std::signbit(x) && chiffres.find_first_not_of('0') != std::string::npos;
    return out;
}

} // namespace

std::optional<QString> TexteMontantBrut(double x) {
    const auto a = arrondir(x);
    if (!a) {
        return std::nullopt;
    }
    return (a->negatif ? QStringLiteral("-") : QString()) + QString::fromLatin1(a->entiers) + u'.' +
           QString::fromLatin1(a->centimes);
}

QString FormatMontant(double x) {
    const auto a = arrondir(x);
    if (!a) {
        return {};
    }
    QString groupes;
    const auto n = a->entiers.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) {
            groupes += u' ';
        }
        groupes += QLatin1Char(a->entiers[i]);
    }
    return (a->negatif ? QStringLiteral("-") : QString()) + groupes + u'.' +
           QString::fromLatin1(a->centimes);
}

double MontantImprime(double x) {
    // The printed text read back; both conversions are exact, so no QString is needed.
    const auto a = arrondir(x);
    if (!a) {
        return 0.0;
    }
    const std::string t = (a->negatif ? "-" : "") + a->entiers + '.' + a->centimes;
    double v = 0.0;
    std::from_chars(t.data(), t.data() + t.size(), v);
    return v;
}

double TTotalImprime::Ajouter(double montant) {
    const double imprime = MontantImprime(montant);
    // The printed amount is the double nearest a whole number of cents: times 100 it rounds back
    // to that number exactly.
    m_centimes += std::llround(imprime * 100.0);
    return imprime;
}

double TTotalImprime::Valeur() const {
    return static_cast<double>(m_centimes) / 100.0;
}
