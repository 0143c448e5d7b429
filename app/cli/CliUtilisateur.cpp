/*
 * Decides whether a command may write a management file, from the users recorded in that file. A
 * command first has --user taken out of its arguments, then passes the name on to be checked
 * against the users table, read through a separate read-only connection. The name, the password
 * and the rights letter are checked in that order, and the first that fails is told on the error
 * stream. A file without users is open to everyone, while one whose users cannot be read is
 * refused. Nothing is kept from one call to the next.
 */
#include "CliUtilisateur.h"

#include "SqliteHandles.h"
#include "UMotDePasse.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <sqlite3.h>

#include <cstdio>

namespace cli {

namespace {

// The name and the letter are stored trimmed, the letter in capitals; the password stays exactly
// as the table holds it, for VerifierMotDePasse.
struct TUtilisateurFichier {
    QString nom;
    QString motDePasse;
    QString lettre;
};

// SansTable and Echec must stay apart: the first lets everyone write, the second nobody.
enum class LectureUsers { Lu, SansTable, Echec };

// Rows are added as they are read, so after Echec the list may hold only some of the users: use it
// only after Lu.
LectureUsers LireUsers(const QString& fichier, QList<TUtilisateurFichier>& users) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(fichier).constData(), &raw,
                                   SQLITE_OPEN_READONLY, nullptr);
    // Takes the handle before the result is tested, because SQLite usually gives one even when
    // opening fails, and it must be closed too.
    SqliteDb db(raw);
    if (rc != SQLITE_OK) {
        return LectureUsers::Echec;
    }
    // Waits up to 5 seconds for another program's lock before the read counts as failed.
    sqlite3_busy_timeout(raw, 5000);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(raw, "select username, password, priorite from users", -1, &st,
                           nullptr) != SQLITE_OK) {
        // An older file without users: nobody to ask for.
        const bool sansTable = QString::fromUtf8(sqlite3_errmsg(raw))
                                   .contains(QLatin1String("no such table"), Qt::CaseInsensitive);
        // SQLite has no result code of its own for a missing table, hence the search in its
        // message. Any other error, such as a missing column, is a failure.
        return sansTable ? LectureUsers::SansTable : LectureUsers::Echec;
    }
    SqliteStatement owned(st);
    // A NULL column gives a null pointer, which fromUtf8 turns into an empty string: a NULL
    // password thus counts as none.
    const auto texte = [st](int c) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
    };
    int r;
    while ((r = sqlite3_step(st)) == SQLITE_ROW) {
        TUtilisateurFichier u{texte(0).trimmed(), texte(1), texte(2).trimmed().toUpper()};
        // A user without a letter gets the rights of A.
        if (u.lettre.isEmpty()) {
            u.lettre = QStringLiteral("A");
        }
        users << u;
    }
    // The loop also stops on an error; only SQLITE_DONE proves that every row was read.
    return r == SQLITE_DONE ? LectureUsers::Lu : LectureUsers::Echec;
}

QString LigneEntreeStandard() {
    QTextStream entree(stdin);
    return entree.readLine();
}

} // namespace

std::optional<QString> ExtraireUtilisateur(QStringList& args, Io& io) {
    std::optional<QString> nom = QString();
    bool vu = false;
    // The index moves only past arguments that are kept. With F --user Anne 12, the removal at
    // index 1 brings 12 to index 1, where the next turn reads it.
    for (int i = 0; i < args.size();) {
        const QString& a = args[i];
        QString valeur;
        int pris = 0;
        if (a == QLatin1String("--user")) {
            if (i + 1 >= args.size() || args[i + 1].startsWith(QLatin1String("--")) ||
                args[i + 1].trimmed().isEmpty()) {
                io.err << "qorda-cli: --user needs a user name\n";
                return std::nullopt;
            }
            valeur = args[i + 1];
            pris = 2;
        } else if (a.startsWith(QLatin1String("--user="))) {
            // Skips the 7 characters of "--user=". Unlike the two-word form, this one accepts a
            // name that starts with "--".
            valeur = a.mid(7);
            pris = 1;
            if (valeur.trimmed().isEmpty()) {
                io.err << "qorda-cli: --user needs a user name\n";
                return std::nullopt;
            }
        } else {
            ++i;
            continue;
        }
        if (vu) {
            io.err << "qorda-cli: --user is given twice\n";
            return std::nullopt;
        }
        vu = true;
        nom = valeur.trimmed();
        args.erase(args.begin() + i, args.begin() + i + pris);
    }
    return nom;
}

int VerifierUtilisateur(const QString& fichier, const QString& nom, const QString& lettres,
                        const QString& commande, Io& io,
                        const std::function<QString()>& lireMotDePasse) {
    if (!QFileInfo(fichier).isFile()) {
        // The command itself says what is wrong with the path.
        return Ok;
    }
    QList<TUtilisateurFichier> users;
    switch (LireUsers(fichier, users)) {
    case LectureUsers::SansTable:
        return Ok;
    case LectureUsers::Echec:
        io.err << "qorda-cli: " << fichier
               << ": its users cannot be read, so nobody may write it with " << commande << "\n";
        return Failure;
    case LectureUsers::Lu:
        break;
    }
    if (users.isEmpty()) {
        return Ok;
    }
    if (nom.isEmpty()) {
        io.err << "qorda-cli: " << fichier << " has users: " << commande
               << " needs --user NAME (rights " << lettres << ")\n";
        return Failure;
    }
    const TUtilisateurFichier* u = nullptr;
    for (const TUtilisateurFichier& x : users) {
        // Case is ignored, so "anne" finds "Anne"; if several rows match, the first one read is
        // used. The pointer leads into the list, which must not change afterwards.
        if (x.nom.compare(nom, Qt::CaseInsensitive) == 0) {
            u = &x;
            break;
        }
    }
    if (!u) {
        io.err << "qorda-cli: " << fichier << " has no user named \"" << nom << "\"\n";
        return Failure;
    }
    // Without a stored password nothing is read, so a script need not supply a line on standard
    // input.
    if (!u->motDePasse.trimmed().isEmpty()) {
        const QString tape = lireMotDePasse ? lireMotDePasse() : LigneEntreeStandard();
        if (!VerifierMotDePasse(tape, u->motDePasse)) {
            io.err << "qorda-cli: wrong password for " << u->nom << " (read from standard input)\n";
            return Failure;
        }
    }
    // Only the first letter counts: with "AB" needed, "B" passes and "C" is refused. LireUsers
    // never leaves the letter empty, which matters because contains is true for an empty string.
    if (!lettres.contains(u->lettre.left(1), Qt::CaseInsensitive)) {
        io.err << "qorda-cli: " << u->nom << " has rights " << u->lettre << ": " << commande
               << " needs rights " << lettres << "\n";
        return Failure;
    }
    return Ok;
}

} // namespace cli
