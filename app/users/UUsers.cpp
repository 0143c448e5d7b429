/*
 * Reads and rewrites the users table, identifies the user when a file is opened and answers
 * questions about his rights. Login fills one process-wide record, which the access check and the
 * password change then consult. Password writes first widen the column, then store a hash together
 * with a journal entry. The dialogs only collect input: the functions here run them and do the
 * database work once they are accepted.
 */
#include "UUsers.h"

#include "EDatabaseError.h"
#include "TTable.h"
#include "UCVDialogs.h"
#include "UCVLib.h"
#include "UCVTexte.h"
#include "UChamps.h"
#include "UDB.h"
#include "UFCHECKPWD.h"
#include "UFChangePassword.h"
#include "UFPWD.h"
#include "UFUserList.h"
#include "UMotDePasse.h"
#include "UPointsOuverture.h"
#include "URegistre.h"

#include <QJsonObject>

#include <sqlite3.h>

// The record is created on the first call and handed out by reference, so what login or a password
// change writes into it is seen by later access checks.
TUtilisateur& UtilisateurCourant() {
    static TUtilisateur courant;
    return courant;
}

void OublierUtilisateur() {
    UtilisateurCourant() = TUtilisateur{};
}

// The three lists grow together, one entry each per row, so one index names the same user in all
// of them. Callers rely on this.
TListeUtilisateurs LireUtilisateurs(Tfdb& base) {
    TListeUtilisateurs l;
    if (TQuery* q = base.GetQuery(QStringLiteral("select * from users order by username"))) {
        for (q->First(); !q->Eof(); q->Next()) {
            QString nom, mdp, lettre = QStringLiteral("A");
            LireTexte(*q, QStringLiteral("username"), nom);
            LireTexte(*q, QStringLiteral("password"), mdp);
            LireTexte(*q, QStringLiteral("priorite"), lettre);
            // A blank letter counts as "A", the same default as TUtilisateur.
            if (lettre.trimmed().isEmpty()) {
                lettre = QStringLiteral("A");
            }
            l.noms << nom;
            l.motsDePasse << mdp;
            l.priorites << lettre;
        }
        base.FreeQuery(q);
    }
    return l;
}

void ElargirMotsDePasse(Tfdb& base) {
    // Stays 0 when the column is not found or declares no size, and the table is then left alone.
    int taille = 0;
    {
        sqlite3* db = base.Database1.Handle();
        sqlite3_stmt* st = nullptr;
        if (!db || sqlite3_prepare_v2(db,
                                      "select type from pragma_table_info('users') where "
                                      "lower(name)='password'",
                                      -1, &st, nullptr) != SQLITE_OK) {
            return;
        }
        if (sqlite3_step(st) == SQLITE_ROW) {
            TypeDeclare(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                &taille);
        }
        // Finalised before the rebuild, because SQLite refuses to drop a table while a statement
        // is still reading on the same connection.
        sqlite3_finalize(st);
    }
    // A column declared text(50) goes on to the rebuild and comes out as text(255), so the next
    // call stops here. That makes the function cheap to call before each password write.
    if (taille == 0 || taille >= 128) {
        return;
    }
    // SQLite cannot change a column's type: the table is rebuilt in one transaction.
    try {
        base.Database1.StartTransaction();
        // The new table is filled before the old one is dropped, and takes its name last. Its key
        // ignores case: if the old table held both "Anne" and "ANNE", the copy would fail and the
        // rollback would keep the old table.
        base.Database1.ExecSQL(QStringLiteral(
            "create table users_elargie (username text(30) collate nocase primary key, "
            "password text(255), priorite text(1))"));
        base.Database1.ExecSQL(QStringLiteral("insert into users_elargie select username, "
                                              "password, priorite from users"));
        base.Database1.ExecSQL(QStringLiteral("drop table users"));
        base.Database1.ExecSQL(QStringLiteral("alter table users_elargie rename to users"));
        base.Database1.Commit();
    } catch (const EDatabaseError&) {
        // The rollback can fail too, for instance when no transaction was started. Neither error
        // leaves this function, so callers carry on with the table as it is.
        try {
            base.Database1.Rollback();
        } catch (const EDatabaseError&) {
        }
    }
}

namespace {

// What the journal keeps of a user: never his password nor its hash, only that it changed.
QJsonObject LigneUtilisateur(const QString& nom, const QString& priorite, bool motDePasseChange) {
    QJsonObject o{{QStringLiteral("username"), nom}, {QStringLiteral("priorite"), priorite}};
    if (motDePasseChange) {
        o.insert(QStringLiteral("password"), QStringLiteral("(modifié)"));
    }
    return o;
}

// The before and after records differ only by the password marker, so the entry shows that a
// change took place without showing any value.
void JournaliserMotDePasse(Tfdb& base, const QString& nom) {
    Registre::Journaliser(base.Database1, base.NomUtilisateur, QStringLiteral("modification"),
                          QStringLiteral("users"), QStringLiteral("username=") + nom,
                          QJsonObject{{QStringLiteral("username"), nom}},
                          QJsonObject{{QStringLiteral("username"), nom},
                                      {QStringLiteral("password"), QStringLiteral("(modifié)")}});
}

} // namespace

bool DefinirMotDePasse(Tfdb& base, const QString& nom, const QString& motDePasse,
                       EDatabaseError* erreur, bool journaliser) {
    // Done before the savepoint, since the rebuild starts its own transaction and SQLite does not
    // start one inside another.
    ElargirMotsDePasse(base);
    const QString hache = HacherMotDePasse(motDePasse);
    try {
        TSavepoint ecriture(base.Database1);
        base.Database1.ExecSQL(QStringLiteral("update users set password=") + QuoterSQL(hache) +
                               QStringLiteral(" where username=") + QuoterSQL(nom.trimmed()));
        // No row touched means no such user: false is returned with `erreur` left as it was, which
        // is how callers tell this from a write error. The count is read before journaling, whose
        // own writes could replace it.
        if (base.Database1.RowsAffected() == 0) {
            return false;
        }
        if (journaliser) {
            JournaliserMotDePasse(base, nom.trimmed());
        }
        // Reached only when both the update and the journal entry went through, so the two are
        // confirmed together.
        ecriture.Valider();
        return true;
    } catch (const EDatabaseError& e) {
        if (erreur) {
            *erreur = e;
        }
        return false;
    }
}

// Empties the table and inserts the whole list again, then works out what changed by comparing the
// old list with the new one.
void EcrireUtilisateurs(Tfdb& base, const TListeUtilisateurs& l) {
    ElargirMotsDePasse(base);
    // Remembers whether this call opened the transaction; only then does it commit or roll back at
    // the end.
    bool transaction = false;
    try {
        base.Database1.StartTransaction();
        transaction = true;
    } catch (const EDatabaseError&) {
    }
    // Must be read before the delete, as it is the only record of the former state for the
    // journal.
    const TListeUtilisateurs ancienne = LireUtilisateurs(base);
    base.ExecuterSQL(QStringLiteral("delete from users"));
    for (int i = 0; i < l.noms.size(); ++i) {
        // The values follow the column order username, password, priorite. value(i) gives an empty
        // string when a list is shorter than the names.
        base.ExecuterSQL(QStringLiteral(" insert into users values(") + QuoterSQL(l.noms[i]) +
                         u',' + QuoterSQL(l.motsDePasse.value(i)) + u',' +
                         QuoterSQL(l.priorites.value(i)) + u')');
    }
    // Each user added, removed or changed, compared by name as the table does (no case).
    const auto position = [](const QStringList& noms, const QString& nom) {
        for (int i = 0; i < noms.size(); ++i) {
            if (noms[i].trimmed().compare(nom.trimmed(), Qt::CaseInsensitive) == 0) {
                return i;
            }
        }
        return -1;
    };
    try {
        for (int i = 0; i < ancienne.noms.size(); ++i) {
            const QString& nom = ancienne.noms[i];
            const QJsonObject avant = LigneUtilisateur(nom, ancienne.priorites.value(i), false);
            // Going from "ANNE" to "Anne" finds a match and is journaled as a modification. Going
            // from "ANNE" to "MARIE" finds none: it gives a removal here and an addition in the
            // second loop.
            const int j = position(l.noms, nom);
            if (j < 0) {
                Registre::Journaliser(base.Database1, base.NomUtilisateur,
                                      QStringLiteral("suppression"), QStringLiteral("users"),
                                      QStringLiteral("username=") + nom, avant, std::nullopt);
            } else if (l.priorites.value(j) != ancienne.priorites.value(i) ||
                       l.motsDePasse.value(j) != ancienne.motsDePasse.value(i) ||
                       l.noms[j] != nom) {
                // The entry is filed under the old name, while its after record carries the new
                // one.
                Registre::Journaliser(
                    base.Database1, base.NomUtilisateur, QStringLiteral("modification"),
                    QStringLiteral("users"), QStringLiteral("username=") + nom, avant,
                    LigneUtilisateur(l.noms[j], l.priorites.value(j),
                                     l.motsDePasse.value(j) != ancienne.motsDePasse.value(i)));
            }
        }
        for (int j = 0; j < l.noms.size(); ++j) {
            if (position(ancienne.noms, l.noms[j]) < 0) {
                Registre::Journaliser(base.Database1, base.NomUtilisateur, QStringLiteral("ajout"),
                                      QStringLiteral("users"),
                                      QStringLiteral("username=") + l.noms[j], std::nullopt,
                                      LigneUtilisateur(l.noms[j], l.priorites.value(j), false));
            }
        }
    } catch (const EDatabaseError&) {
        // Without its journal entries the change is not kept.
        if (transaction) {
            try {
                base.Database1.Rollback();
            } catch (const EDatabaseError&) {
            }
        }
        return;
    }
    if (transaction) {
        try {
            base.Database1.Commit();
        } catch (const EDatabaseError&) {
        }
    }
}

bool IdentifierUtilisateur(Tfdb& base) {
    // The former user is cleared first, so a cancelled or failed login does not leave him in
    // place.
    OublierUtilisateur();
    base.NomUtilisateur.clear();
    TListeUtilisateurs l = LireUtilisateurs(base);
    // Names and letters are brought to one form for the comparisons below. Stored passwords are
    // left alone, since changing the case of a hash would spoil it.
    for (int i = 0; i < l.noms.size(); ++i) {
        l.noms[i] = l.noms[i].trimmed().toUpper();
        l.priorites[i] = l.priorites[i].trimmed().toUpper();
    }
    // With no users there is nobody to identify: login succeeds with the default record, whose
    // letter is "A".
    if (l.noms.isEmpty()) {
        return true;
    }
    int choisi = -1;
    QString tape;
    if (l.noms.size() == 1) {
        // A single user without a password is chosen without any prompt.
        if (l.motsDePasse[0].trimmed().isEmpty()) {
            choisi = 0;
        } else {
            // Three tries at most. From the second one on, the prompt says that the last password
            // was wrong; cancelling leaves `choisi` at -1, so login fails.
            for (int essai = 0; essai < 3 && choisi < 0; ++essai) {
                const auto r = DemanderMotDePasse(nullptr, essai > 0);
                if (!r) {
                    break;
                }
                if (VerifierMotDePasse(*r, l.motsDePasse[0])) {
                    choisi = 0;
                    tape = *r;
                }
            }
        }
    } else {
        // The dialog gets the lists in the order of `l`, so the position it returns can index `l`
        // directly.
        TFCHECKPWD dlg(l.noms, l.motsDePasse);
        if (Dialogs().execForm(dlg) == QDialog::Accepted) {
            choisi = dlg.Choisi();
            tape = dlg.MotDePasseTape();
        }
    }
    if (choisi < 0) {
        return false;
    }
    TUtilisateur& u = UtilisateurCourant();
    u.nom = l.noms[choisi];
    u.motDePasse = l.motsDePasse[choisi];
    u.priorite = l.priorites[choisi];
    // A plain password of an older file is replaced by its hash now that it is known.
    base.NomUtilisateur = u.nom;
    // Not journaled, because the password stays the same and only its stored form changes.
    if (!u.motDePasse.trimmed().isEmpty() && !EstHache(u.motDePasse) &&
        DefinirMotDePasse(base, u.nom, tape, nullptr, false)) {
        // The hash is made inside DefinirMotDePasse and not returned, so it is read back from the
        // table to keep the current record equal to the stored value.
        const TListeUtilisateurs relu = LireUtilisateurs(base);
        for (int k = 0; k < relu.noms.size(); ++k) {
            if (relu.noms[k].trimmed().toUpper() == u.nom) {
                u.motDePasse = relu.motsDePasse[k];
            }
        }
    }
    // When no user holds "A", the identified one gets it in memory for this session; the table is
    // not changed.
    if (!l.priorites.contains(QStringLiteral("A"))) {
        u.priorite = QStringLiteral("A");
    }
    return true;
}

bool AccesAutorise(const QString& lettres, bool avertir) {
    const QString p = UtilisateurCourant().priorite.trimmed().toUpper();
    // With `lettres` "AB", a user with "b" passes and one with "C" is refused. The empty case
    // needs its own test, because contains() is true for an empty string.
    const bool ok = !p.isEmpty() && lettres.toUpper().contains(p);
    if (!ok && avertir) {
        Dialogs().message(nullptr,
                          {QMessageBox::Warning, QStringLiteral("User"),
                           QStringLiteral("   Priorité insuffisante \r\n   Accès refusé           "
                                          "           "),
                           QMessageBox::Ok, QMessageBox::Ok});
    }
    return ok;
}

bool ChangerMotDePasse(Tfdb& base) {
    const TListeUtilisateurs l = LireUtilisateurs(base);
    if (l.noms.isEmpty()) {
        return GererUtilisateurs(base);
    }
    TUtilisateur& u = UtilisateurCourant();
    const auto nouveau = SaisirNouveauMotDePasse(u.motDePasse, u.nom);
    if (!nouveau) {
        return false;
    }
    // Comes after the dialog, so cancelling does not trigger it, and before the first write to the
    // table.
    PointsRestauration::AvantOperation(base, QStringLiteral("Changement de mot de passe"));
    ElargirMotsDePasse(base);
    u.motDePasse = HacherMotDePasse(*nouveau);
    try {
        // As in DefinirMotDePasse, the new hash and its journal entry are confirmed together.
        TSavepoint ecriture(base.Database1);
        base.Database1.ExecSQL(QStringLiteral("update users set password=") +
                               QuoterSQL(u.motDePasse) + QStringLiteral(" where username=") +
                               QuoterSQL(u.nom));
        JournaliserMotDePasse(base, u.nom);
        ecriture.Valider();
    } catch (const EDatabaseError&) {
        return false;
    }
    return true;
}

bool GererUtilisateurs(Tfdb& base) {
    // The window edits its own copy of the list, so cancelling needs nothing undone.
    TFUserList dlg(LireUtilisateurs(base));
    const bool accepte = Dialogs().execForm(dlg) == QDialog::Accepted;
    if (accepte) {
        PointsRestauration::AvantOperation(base, QStringLiteral("Gestion des utilisateurs"));
        EcrireUtilisateurs(base, dlg.Liste());
    }
    return accepte;
}

// An empty optional means cancelled, which differs from an accepted prompt with an empty text: the
// login loop stops on the first and counts the second as a try.
std::optional<QString> DemanderMotDePasse(QWidget* parent, bool refuse) {
    TFPWD dlg(parent);
    if (refuse) {
        dlg.Refuse();
    }
    if (Dialogs().execForm(dlg) != QDialog::Accepted) {
        return std::nullopt;
    }
    return dlg.Texte();
}

std::optional<QString> SaisirNouveauMotDePasse(const QString& stocke, const QString& nom,
                                               QWidget* parent) {
    TFChangePassword dlg(stocke, nom, parent);
    if (Dialogs().execForm(dlg) != QDialog::Accepted) {
        return std::nullopt;
    }
    return dlg.NouveauMotDePasse();
}
