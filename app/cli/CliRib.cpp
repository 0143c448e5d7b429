// qorda-cli rib: the control key of a bank or postal account identity.

#include "CliCommand.h"
#include "UBankRef.h"
#include "UMotDePasseReferentiel.h"

#include <QTextStream>

namespace {

constexpr const char* kUsageRib =
    "rib BANK AGENCY ACCOUNT  the two-digit control key (bank 000: the postal key)";

int rib(const QStringList& args, cli::Io& io) {
    if (args.size() != 3) {
        io.err << "Usage: qorda-cli " << kUsageRib << "\n";
        return cli::BadInput;
    }
    const QString banque = args[0].trimmed(), agence = args[1].trimmed(),
                  compte = args[2].trimmed();
    const QString cle = CleRIB(banque, agence, compte);
    // The lengths are checked as the bank details editor checks them.
    const QString message = VerifierRIB(banque, agence, cle, compte);
    if (!message.isEmpty()) {
        io.err << message << "\n";
        return cli::BadInput;
    }
    if (cle.isEmpty()) {
        io.err << "qorda-cli: the agency and the account must be digits only\n";
        return cli::BadInput;
    }
    io.out << cle << "\n";
    return cli::Ok;
}

constexpr const char* kUsageMotDePasse =
    "refpasswd                the bank referential's password, read from standard input";

// Sets the password that opens the referential tab of the bank details editor; only its
// hash is kept.
int refpasswd(const QStringList& args, cli::Io& io) {
    if (!args.isEmpty()) {
        io.err << "Usage: qorda-cli " << kUsageMotDePasse << "\n";
        return cli::BadInput;
    }
    QTextStream entree(stdin);
    const QString mdp = entree.readLine();
    if (mdp.trimmed().isEmpty()) {
        io.err << "qorda-cli: an empty password is not set (nothing read)\n";
        return cli::BadInput;
    }
    if (!DefinirMotDePasseReferentiel(mdp)) {
        io.err << "qorda-cli: the password could not be written to the settings\n";
        return cli::Failure;
    }
    io.out << "bank referential: password set\n";
    return cli::Ok;
}

const cli::Registrar registrarRib({"rib", kUsageRib, rib});
const cli::Registrar registrarMotDePasse({"refpasswd", kUsageMotDePasse, refpasswd});

} // namespace
