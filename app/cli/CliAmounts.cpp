// qorda-cli words / format: the amount texts of the utility library.

#include "CliCommand.h"
#include "UCVMontant.h"

#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace {

// A decimal number with "." as in the program's own texts: -12, 0.5, 1234567.891. Commas,
// exponents, blanks and the like are refused rather than guessed at.
std::optional<double> lireMontant(const QString& texte, cli::Io& io) {
    // Digits are required on both sides of the point, so ".5", "12." and "+3" are refused. The
    // object is static so that the pattern is built once.
    static const QRegularExpression forme(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    if (!forme.match(texte).hasMatch()) {
        io.err << "qorda-cli: \"" << texte
               << "\" is not an amount (digits with an optional \"-\" and \".\" decimals, "
                  "e.g. 1234.50)\n";
        return std::nullopt;
    }
    bool ok = false;
    const double v = texte.toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        io.err << "qorda-cli: \"" << texte << "\" is too large\n";
        return std::nullopt;
    }
    return v;
}

int usage(cli::Io& io, const char* ligne) {
    io.err << "Usage: qorda-cli " << ligne << "\n";
    return cli::BadInput;
}

constexpr const char* kUsageWords = "words LANG AMOUNT      the amount in words (LANG: FR or AR)";
constexpr const char* kUsageFormat =
    "format [--brut] AMOUNT the amount as 1 234 567.89 (--brut: 1234567.89)";

int runWords(const QStringList& args, cli::Io& io) {
    if (args.size() != 2) {
        return usage(io, kUsageWords);
    }
    const auto montant = lireMontant(args[1], io);
    if (!montant) {
        return cli::BadInput;
    }
    // An empty text is the sign that the amount has no words. The amount was well formed, so the
    // code is Failure and not BadInput; the empty line has by then already gone to the output
    // stream.
    const QString texte = MontantEnLettres(args[0], *montant);
    io.out << texte << "\n";
    if (texte.isEmpty()) {
        io.err << "qorda-cli: no words for " << args[1]
               << " (negative, or one thousand milliards and more)\n";
        return cli::Failure;
    }
    return cli::Ok;
}

int runFormat(const QStringList& args, cli::Io& io) {
    QStringList rest = args;
    // The flag may stand before or after the amount. removeAll strips each copy, so a repeated
    // flag has to be counted in the original `args`: "--brut --brut 5" leaves one item in `rest`
    // and is still refused. A negative amount such as -5 stays in `rest` as the amount.
    const bool brut = rest.removeAll(QStringLiteral("--brut")) > 0;
    if (rest.size() != 1 || args.count(QStringLiteral("--brut")) > 1) {
        return usage(io, kUsageFormat);
    }
    const auto montant = lireMontant(rest[0], io);
    if (!montant) {
        return cli::BadInput;
    }
    io.out << (brut ? FormatMontantBrut(*montant) : FormatMontant(*montant)) << "\n";
    return cli::Ok;
}

const cli::Registrar words({"words", kUsageWords, runWords});
const cli::Registrar format({"format", kUsageFormat, runFormat});

} // namespace
