/*
 * Runs a file check on another thread and holds back the database's writes until its result is
 * known. The wait hook given to the database shares ownership of the check, which therefore lives
 * as long as the hook.
 */
#include "UVerificationFond.h"

#include "EDatabaseError.h"
#include "TDatabase.h"

#include <sqlite3.h>

TVerificationFond::TVerificationFond(const QString& chemin)
    : m_calcul(std::async(std::launch::async, [chemin] {
          return DiagnostiquerFichier(chemin, VerificationPages::Rapide);
      })) {}

TVerificationFond::~TVerificationFond() {
    // Once Verdict has taken the result, the future is no longer valid and must not be waited on.
    if (m_calcul.valid()) {
        m_calcul.wait();
    }
}

const TDiagnosticFichier& TVerificationFond::Verdict() {
    // A future gives its result only once, so it is kept for later calls.
    if (!m_verdict) {
        m_verdict = m_calcul.get();
    }
    return *m_verdict;
}

void LierEcritures(TDatabase& db, std::shared_ptr<TVerificationFond> verification,
                   const QString& chemin) {
    db.SetAttenteEcriture([verification = std::move(verification), chemin] {
        const TDiagnosticFichier& d = verification->Verdict();
        if (d.etat == EtatFichier::Utilisable) {
            return;
        }
        throw EDatabaseError(MessageEtatFichier(d, chemin),
                             d.etat == EtatFichier::Endommage ? SQLITE_CORRUPT : SQLITE_BUSY);
    });
}

std::shared_ptr<TVerificationFond> VerifierEnFond(TDatabase& db, const QString& chemin) {
    auto verification = std::make_shared<TVerificationFond>(chemin);
    LierEcritures(db, verification, chemin);
    return verification;
}
