#pragma once

// The user a write command of qorda-cli acts as. A file with users is written only by one of
// them, named with --user NAME, with his password (when he has one) read from standard input
// and rights that allow the command.

#include "CliCommand.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace cli {

// Takes "--user NAME" out of `args`. The name (empty when the option is absent), or nothing
// after telling the misuse ("--user" without a name, given twice): exit with BadInput then.
std::optional<QString> ExtraireUtilisateur(QStringList& args, Io& io);

// Checks that `nom` may run a command needing one of the rights letters `lettres` ("AB") on
// the management file `fichier`. A file without users (or without a users table) needs no one.
// Otherwise the name is required, must be a user of the file, his password is read with
// `lireMotDePasse` (one line of standard input when empty) when he has one, and his letter
// must be one of `lettres`. Ok, or Failure after telling why on the error stream. `commande`
// names the command in the messages.
int VerifierUtilisateur(const QString& fichier, const QString& nom, const QString& lettres,
                        const QString& commande, Io& io,
                        const std::function<QString()>& lireMotDePasse = {});

} // namespace cli
