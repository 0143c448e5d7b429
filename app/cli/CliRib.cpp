// qorda-cli rib: the control key of a bank or postal account identity.

#include "CliCommand.h"
#include "UBankRef.h"

namespace {

constexpr const char* kUsage =
    "rib BANK AGENCY ACCOUNT  the two-digit control key (bank 000: the postal key)";

int rib(const QStringList& args, cli::Io& io) {
    if (args.size() != 3) {
        io.err << "Usage: qorda-cli " << kUsage << "\n";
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

const cli::Registrar registrar({"rib", kUsage, rib});

} // namespace
