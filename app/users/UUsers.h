#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;
class EDatabaseError;
class Tfdb;

// The logged-in user: name, stored password and rights letter.
struct TUtilisateur {
    QString nom;
    QString motDePasse;
    QString priorite = QStringLiteral("A");
};

// The current user of the process (set at each opening of a file).
TUtilisateur& UtilisateurCourant();
// The current user becomes (empty, empty, "A").
void OublierUtilisateur();

// The login; true when a user is identified or the users table is empty.
bool IdentifierUtilisateur(Tfdb& base);
// True when the current rights letter is one of `lettres`; otherwise, with `avertir`, says so.
bool AccesAutorise(const QString& lettres, bool avertir);
// The current user changes his password (the user list when there is no user).
bool ChangerMotDePasse(Tfdb& base);
// The user-management window; the table is rewritten when it is accepted.
bool GererUtilisateurs(Tfdb& base);
// The plain password prompt: the text as typed, or nothing when cancelled.
// `refuse`: the password typed before was wrong, and the prompt says so.
std::optional<QString> DemanderMotDePasse(QWidget* parent = nullptr, bool refuse = false);
// The password-change dialog: the new password (trimmed, upper case), or nothing.
std::optional<QString> SaisirNouveauMotDePasse(const QString& stocke, const QString& nom,
                                               QWidget* parent = nullptr);

// The users as the table holds them, for the user list and the command line.
struct TListeUtilisateurs {
    QStringList noms;
    QStringList motsDePasse;
    QStringList priorites;
};
TListeUtilisateurs LireUtilisateurs(Tfdb& base);
// Rewrites the table with the list (one transaction).
void EcrireUtilisateurs(Tfdb& base, const TListeUtilisateurs& liste);
// Stores the hash of `motDePasse` for user `nom`.
// False with `erreur` set when the file could not be written, false alone when there is no
// such user. Journaled (that it changed, never the password) unless the stored form is only
// brought up to date.
bool DefinirMotDePasse(Tfdb& base, const QString& nom, const QString& motDePasse,
                       EDatabaseError* erreur = nullptr, bool journaliser = true);
// Widens the password column of an older file so that it holds the hashed form.
void ElargirMotsDePasse(Tfdb& base);
