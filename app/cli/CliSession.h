#pragma once

// A management file opened read-only for one command, without a desktop.

#include "CliEtat.h"
#include "EDatabaseError.h"
#include "UCVDialogs.h"
#include "UCVLocale.h"
#include "UChamps.h"
#include "UDB.h"
#include "UVerificationFond.h"

#include <QFileInfo>
#include <QHash>
#include <QTextStream>

#include <sqlite3.h>

#include <memory>

namespace cli {

// Messages the data module would show in a box go to the error stream: a report runs without
// a desktop and must never wait for an answer.
class DialoguesTexte final : public DialogServices {
public:
    explicit DialoguesTexte(QTextStream& err) : m_err(err), m_portee(*this) {}
    QMessageBox::StandardButton message(QWidget*, const MessageRequest& r) override {
        m_err << "qorda-cli: " << r.text << "\n";
        m_err.flush();
        return (r.buttons & QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::Ok;
    }
    std::optional<QString> input(QWidget*, const InputRequest&) override { return std::nullopt; }
    QString openFile(QWidget*, const FileRequest&) override { return {}; }
    QString saveFile(QWidget*, const FileRequest&) override { return {}; }
    int execForm(QDialog&) override { return 0; }

private:
    QTextStream& m_err;
    ScopedDialogServices m_portee;
};

// A management file opened read-only for one report, with its options and categories.
class TReportsSession {
public:
    explicit TReportsSession(QTextStream& err) : m_err(err), m_dialogues(err) {}

    // `jour`, when given, is the day asked for: a day outside the file's year is told, since the
    // report then shows the nearest day of that year.
    // `ecriture`: opened for writing as well (for a command that keeps what it computed).
    // SQLite's check of the pages runs beside the opening; `verificationDifferee`: its verdict
    // is left to Verifier, which the command calls once it has computed, before it writes
    // anything out.
    bool Ouvrir(const QString& chemin, const QDate& jour = QDate(), bool ecriture = false,
                bool verificationDifferee = false) {
        const TDiagnosticFichier d = DiagnostiquerFichier(chemin, VerificationPages::Aucune);
        SignalerReprise(m_err, d, chemin);
        if (d.etat != EtatFichier::Utilisable) {
            Io io{m_err, m_err};
            m_code = RefuserFichier(io, d, chemin);
            return false;
        }
        static const char* const requises[] = {"ARTICLES",   "STOCK",     "options",
                                               "categories", "menu_menu", "menu_effect"};
        m_chemin = chemin;
        m_verification = std::make_shared<TVerificationFond>(chemin);
        if (!ecriture) {
            // A report reads the movements through its own queries: the movements' dataset
            // (the window's grid) loads none.
            m_module.db_STOCK.SetFilter(QStringLiteral("num_mvt=0"));
            m_module.db_STOCK.SetFiltered(true);
            // Most documents read few of the tables the module opens: each is read at its
            // first use.
            for (TTable* t : m_module.Tables()) {
                t->SetLectureDifferee(true);
            }
        }
        try {
            const QString rapport = m_module.Connecter(chemin, !ecriture);
            // One command reads most pages once: SQLite's default cache reuses its pages,
            // where the window's large cache would take fresh memory for each page read.
            sqlite3_exec(m_module.Database1.Handle(), "PRAGMA cache_size=-2000", nullptr, nullptr,
                         nullptr);
            LierEcritures(m_module.Database1, m_verification, chemin);
            const QStringList tables = m_module.Database1.TableNames();
            for (const char* t : requises) {
                if (!tables.contains(QLatin1String(t), Qt::CaseInsensitive)) {
                    throw EDatabaseError(QStringLiteral("no table ") + QLatin1String(t));
                }
            }
            if (!rapport.isEmpty()) {
                throw EDatabaseError(rapport.trimmed());
            }
        } catch (const EDatabaseError& e) {
            // A table that could not be read may be the damage itself: told as such.
            if (!Verifier()) {
                return false;
            }
            EtatFichier etat = EtatDeCodeSqlite(e.Code());
            if (etat == EtatFichier::Utilisable) {
                etat = EtatFichier::PasGestion;
            }
            m_err << "qorda-cli: " << RaisonEtatFichier({etat, e.Message()}, chemin) << "\n";
            m_code = CodeEtat(etat);
            m_module.Deconnecter();
            return false;
        }
        m_module.LoadOptions();
        m_module.CreerListeCategories();
        if (m_module.gestion <= 0) {
            m_err << "qorda-cli: warning: \"" << chemin
                  << "\" has no options row: its management year is unknown\n";
        } else if (jour.isValid() && jour.year() != m_module.gestion) {
            m_err << "qorda-cli: warning: " << DateCourte(jour)
                  << " is outside the management year " << m_module.gestion
                  << "; the nearest day of " << m_module.gestion << " is shown\n";
        }
        return verificationDifferee || Verifier();
    }

    // The verdict of the page check, waited for but neither told nor acted upon: false when
    // the file is damaged or held by another program (Verifier then says so).
    bool Intact() {
        if (!m_verification) {
            return m_code == Ok;
        }
        return m_verification->Verdict().etat == EtatFichier::Utilisable;
    }

    // The verdict of the page check: false (told, the file closed) when the file is damaged
    // or held by another program.
    bool Verifier() {
        if (!m_verification) {
            return m_code == Ok;
        }
        const TDiagnosticFichier d = m_verification->Verdict();
        m_verification.reset();
        if (d.etat == EtatFichier::Utilisable) {
            return true;
        }
        m_err << "qorda-cli: " << RaisonEtatFichier(d, m_chemin) << "\n";
        m_code = CodeEtat(d.etat);
        m_module.Deconnecter();
        return false;
    }

    Tfdb& Module() { return m_module; }
    // After a failed Ouvrir: the exit code of the file's state.
    int CodeSortie() const { return m_code; }

    // DESIGNATION of every article by CODE_ART.
    QHash<int, QString> Designations() {
        QHash<int, QString> out;
        if (TQuery* q =
                m_module.GetQuery(QStringLiteral("select code_art, designation from articles"))) {
            for (q->First(); !q->Eof(); q->Next()) {
                int code = 0;
                QString designation;
                if (LireEntier(*q, QStringLiteral("code_art"), code)) {
                    LireTexte(*q, QStringLiteral("designation"), designation);
                    out.insert(code, designation);
                }
            }
            m_module.FreeQuery(q);
        }
        return out;
    }

private:
    QTextStream& m_err;
    DialoguesTexte m_dialogues;
    Tfdb m_module;
    QString m_chemin;
    std::shared_ptr<TVerificationFond> m_verification;
    int m_code = Ok;
};

} // namespace cli
