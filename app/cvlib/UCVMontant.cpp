/*
 * Writes amounts of money in French or Arabic words, with the centimes left as digits. Both
 * languages start from the text of FormatMontantBrut, split by partiesPourLettres, so the words
 * follow the same rounding as the written figure. The whole part is then cut into groups of three
 * digits, each spelled by groupeFR or groupeAR and followed by its scale word. An amount that
 * cannot be spelled gives the empty text.
 */
#include "UCVMontant.h"

#include "UCVDialogs.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace {

// Meant for a value that TexteMontantBrut refused: whatever is not NaN is reported as infinite.
QString texteEchec(double x) {
    return std::isnan(x) ? QStringLiteral("Montant non numérique (NaN)")
                         : QStringLiteral("Montant infini");
}

struct Parties {
    QString dinars;
    QString centimes;
};

// Twelve digits make four groups, which is also the size of both scale tables; a larger limit
// would index past their end.
constexpr int kChiffresMax = 12; // below one thousand milliards

// The dinars and centimes of an amount in range for the words, from FormatMontantBrut's text;
// nothing when the amount is negative, not a number or too large.
std::optional<Parties> partiesPourLettres(double montant) {
    // Refused before any formatting, so a negative amount shows no error box. NaN compares false
    // and goes on to FormatMontantBrut, which reports it.
    if (montant < 0) {
        return std::nullopt;
    }
    const QString texte = FormatMontantBrut(montant);
    if (texte.isEmpty()) {
        return std::nullopt;
    }
    Parties p;
    qsizetype i = 0;
    while (i < texte.size() && texte[i].isDigit()) {
        ++i;
    }
    p.dinars = texte.left(i);
    // Skips the decimal mark: "1234.56" stops at i = 4 and gives "1234" and "56". The size test
    // below applies to the rounded text, so an amount that rounds up to 13 digits is refused.
    p.centimes = texte.mid(i + 1, 2);
    if (p.dinars.size() > kChiffresMax) {
        return std::nullopt;
    }
    return p;
}

// French words.

const std::array<const char*, 20> kUnitesFR = {
    "",         "UN",     "DEUX",  "TROIS",    "QUATRE",   "CINQ",    "SIX",
    "SEPT",     "HUIT",   "NEUF",  "DIX",      "ONZE",     "DOUZE",   "TREIZE",
    "QUATORZE", "QUINZE", "SEIZE", "DIX-SEPT", "DIX-HUIT", "DIX-NEUF"};

struct Dizaine {
    int valeur;
    const char* mot;
};
// 80 and 60 carry the numbers up to 99 and 79 above them.
constexpr std::array<Dizaine, 6> kDizainesFR = {{{80, "QUATRE-VINGTS"},
                                                 {60, "SOIXANTE"},
                                                 {50, "CINQUANTE"},
                                                 {40, "QUARANTE"},
                                                 {30, "TRENTE"},
                                                 {20, "VINGT"}}};

// Indexed by group, like the Arabic table: 0 for units, 1 for thousands, 2 for millions, 3 for
// milliards.
constexpr std::array<const char*, 4> kEchellesFR = {"", "MILLE", "MILLION", "MILLIARD"};

// Takes the largest part off v until nothing is left: 275 gives DEUX CENTS, then 75 gives SOIXANTE
// and the remaining 15 gives QUINZE. Zero gives an empty list.
QStringList groupeFR(int v) {
    QStringList mots;
    while (v > 0) {
        if (v >= 100) {
            const int h = v / 100;
            if (h >= 2) {
                mots << QLatin1String(kUnitesFR[static_cast<size_t>(h)]);
            }
            mots << QLatin1String(h >= 2 ? "CENTS" : "CENT");
            v %= 100;
        } else if (v >= 20) {
            // The table must stay in descending order, since the first value that fits is taken.
            for (const Dizaine& d : kDizainesFR) {
                if (v >= d.valeur) {
                    mots << QLatin1String(d.mot);
                    v -= d.valeur;
                    break;
                }
            }
        } else {
            mots << QLatin1String(kUnitesFR[static_cast<size_t>(v)]);
            v = 0;
        }
    }
    return mots;
}

// Arabic words.

struct MotAR {
    int valeur;
    const char16_t* mot;
};

// Must stay in descending order: NombreEnLettresAR goes through it once and takes each value that
// fits. The numbers 11 to 19 have their own entries, so they are never split into ten and units.
const std::array<MotAR, 36> kNombresAR = {{
    {900, u"تسعمائة"},  {800, u"ثمانمائة"}, {700, u"سبعمائة"},    {600, u"ستمائة"},
    {500, u"خمسمائة"},  {400, u"اربعمائة"}, {300, u"ثلاثمائة"},   {200, u"مئتان"},
    {100, u"مئة"},      {90, u"تسعون"},     {80, u"ثمانون"},      {70, u"سبعون"},
    {60, u"ستون"},      {50, u"خمسون"},     {40, u"اربعون"},      {30, u"ثلاثون"},
    {20, u"عشرون"},     {19, u"تسعة عشر"},  {18, u"ثمانيـة عشر"}, {17, u"سبعة عشر"},
    {16, u"ستة عشر"},   {15, u"خمسـة عشر"}, {14, u"اربعـة عشر"},  {13, u"ثلاثـة عشر"},
    {12, u"اثنا عشرة"}, {11, u"احدى عشرة"}, {10, u"عشر"},         {9, u"تسعة"},
    {8, u"ثمانيـة"},    {7, u"سبعة"},       {6, u"ستة"},          {5, u"خمسـة"},
    {4, u"اربعـة"},     {3, u"ثلاثـة"},     {2, u"اثنان"},        {1, u"واحـد"},
}};

// 10 is left out: 11 to 19 come earlier in the table, so 10 is reached only with nothing left to
// place before it.
bool estDizaine(int b) {
    return b >= 20 && b <= 90 && b % 10 == 0;
}

const QString kEtAR = QStringLiteral(u" و ");

// Scale forms of a group: counted 1 (or ending in 00/01), dual, plural (03..10), accusative
// (11..99).
struct FormesAR {
    const char16_t* s;
    const char16_t* d;
    const char16_t* p;
    const char16_t* a;
};

// Index = group: 1 thousands, 2 millions, 3 milliards.
const std::array<FormesAR, 4> kEchellesAR = {{
    {nullptr, nullptr, nullptr, nullptr},
    {u"الف", u"الفان", u"الاف", u"الفا"},
    {u"مليون", u"مليونان", u"ملاييـن", u"مليونا"},
    {u"مليار", u"ملياران", u"ملاييـر", u"مليارا"},
}};

QString groupeAR(int groupe, int v) {
    if (groupe == 0) {
        return NombreEnLettresAR(v);
    }
    const FormesAR& f = kEchellesAR[static_cast<size_t>(groupe)];
    // One and two are carried by the scale word itself, in its singular or dual form, with no
    // number before it.
    if (v == 1) {
        return QString::fromUtf16(f.s);
    }
    if (v == 2) {
        return QString::fromUtf16(f.d);
    }
    const int r = v % 100;
    // The last two digits choose the form: 200 leaves 0 and takes s, 103 leaves 3 and takes p, 111
    // leaves 11 and takes a.
    const char16_t* forme = r <= 1 ? f.s : r == 2 ? f.d : r <= 10 ? f.p : f.a;
    return NombreEnLettresAR(v) + u' ' + QString::fromUtf16(forme);
}

} // namespace

QString FormatMontantBrut(double x) {
    if (const auto t = TexteMontantBrut(x)) {
        return *t;
    }
    AfficherErreur(texteEchec(x) + QStringLiteral(" --> erreur fformatR"));
    return {};
}

QString MontantEnLettresFR(double montant) {
    const auto p = partiesPourLettres(montant);
    if (!p) {
        return {};
    }
    QStringList mots;
    const qsizetype n = p->dinars.size();
    // Groups of three digits from the right; the leftmost may be shorter.
    for (qsizetype fin = n % 3 == 0 ? 3 : n % 3, debut = 0; debut < n; debut = fin, fin += 3) {
        // For "1234567", fin goes through 1, 4 and 7, so groupe is 2, 1, 0 and v is 1, 234, 567.
        const int groupe = static_cast<int>((n - fin) / 3);
        const int v = p->dinars.mid(debut, fin - debut).toInt();
        // An empty group drops its scale word too: 1000005 reads UN MILLION CINQ, without MILLE.
        if (v == 0) {
            continue;
        }
        // MILLE alone, never UN MILLE; UN MILLION and UN MILLIARD keep their UN.
        if (groupe == 1 && v == 1) {
            mots << QStringLiteral("MILLE");
            continue;
        }
        mots << groupeFR(v);
        if (groupe > 0) {
            mots << QLatin1String(kEchellesFR[static_cast<size_t>(groupe)]);
        }
    }
    // No words at all means that every group was zero, as for an amount of 0.50.
    const QString dinars = mots.isEmpty() ? QStringLiteral("ZERO") : mots.join(u' ');
    return dinars + QStringLiteral(" DA, ") + p->centimes + QStringLiteral(" CTS");
}

QString NombreEnLettresAR(int n) {
    if (n < 1 || n > 999) {
        return {};
    }
    QStringList parties;
    int reste = n;
    // For 125, the entry 100 is taken and leaves 25; the entry 20 then takes the remaining 5 with
    // it, which ends the loop.
    for (const MotAR& m : kNombresAR) {
        if (reste == 0) {
            break;
        }
        if (m.valeur > reste) {
            continue;
        }
        if (estDizaine(m.valeur)) {
            // Units come before tens: 25 reads "five and twenty".
            const QString unites = NombreEnLettresAR(reste - m.valeur);
            // For an exact ten the inner call receives 0 and returns the empty text, so no "and"
            // is written before it.
            parties << (unites.isEmpty() ? QString() : unites + kEtAR) + QString::fromUtf16(m.mot);
            reste = 0;
        } else {
            parties << QString::fromUtf16(m.mot);
            reste -= m.valeur;
        }
    }
    return parties.join(kEtAR);
}

QString MontantEnLettresAR(double montant) {
    const auto p = partiesPourLettres(montant);
    if (!p) {
        return {};
    }
    QStringList groupes;
    const qsizetype n = p->dinars.size();
    for (int groupe = 3; groupe >= 0; --groupe) {
        // Digits at places 3*groupe+1 .. 3*groupe+3 from the right.
        const qsizetype fin = n - 3 * groupe;
        // Shorter numbers have no such group: with 7 digits, groupe 3 gives fin = -2 and is
        // skipped, while groupe 2 gives fin = 1 and reads the single first digit.
        if (fin <= 0) {
            continue;
        }
        const qsizetype debut = std::max<qsizetype>(0, fin - 3);
        const int v = p->dinars.mid(debut, fin - debut).toInt();
        if (v != 0) {
            groupes << groupeAR(groupe, v);
        }
    }
    const QString dinars = groupes.isEmpty() ? QStringLiteral(u"صـــفر") : groupes.join(kEtAR);
    return dinars + QStringLiteral(u" دج ، و ") + p->centimes + QStringLiteral(u" سنتيــم");
}

QString MontantEnLettres(const QString& langue, double montant) {
    if (montant < 0) {
        return {};
    }
    return langue.toUpper() == QLatin1String("AR") ? MontantEnLettresAR(montant)
                                                   : MontantEnLettresFR(montant);
}
