#pragma once

#include "UEtatFichier.h"

#include <QString>

#include <future>
#include <memory>
#include <optional>

class TDatabase;

// SQLite's quick check of a file's pages, run on a connection of its own in another thread
// while the opening goes on reading the file (the day index, the tables): the opening no
// longer waits for it first, but nothing is shown as whole, nor written, before its verdict.
class TVerificationFond {
public:
    explicit TVerificationFond(const QString& chemin);
    // Waits for the thread: none is ever left running.
    ~TVerificationFond();
    TVerificationFond(const TVerificationFond&) = delete;
    TVerificationFond& operator=(const TVerificationFond&) = delete;

    // The file's classification with its pages checked, as DiagnostiquerFichier gives it;
    // waits for it the first time.
    const TDiagnosticFichier& Verdict();

private:
    std::future<TDiagnosticFichier> m_calcul;
    std::optional<TDiagnosticFichier> m_verdict;
};

// Makes the writes of `db` (open on `chemin`) wait for the verdict of `verification`: a write to
// a file found damaged (or held by another program) raises EDatabaseError with the French text
// of its state, SQLITE_CORRUPT (or SQLITE_BUSY) as its code.
void LierEcritures(TDatabase& db, std::shared_ptr<TVerificationFond> verification,
                   const QString& chemin);

// Starts the check of the file `db` has just opened and makes its writes wait for the verdict.
std::shared_ptr<TVerificationFond> VerifierEnFond(TDatabase& db, const QString& chemin);
