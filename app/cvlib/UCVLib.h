#pragma once

#include "UCVImprimantes.h"
#include "UCVProfile.h"

#include <memory>
#include <optional>

// The utility library's life: created first by the program's main, destroyed last.
// At start it records the program folder, sets the program's conventions, reads the profile,
// builds the printer list and restores the chosen printer. At the end it saves the printer
// choice and the profile.
class TCVLib {
public:
    // With the machine's printers.
    TCVLib();
    // With the given printers instead of the machine's (tests).
    explicit TCVLib(const TImprimantesSysteme& systeme);
    ~TCVLib();
    TCVLib(const TCVLib&) = delete;
    TCVLib& operator=(const TCVLib&) = delete;

    // Saves the printer choice ("cuprinter") and the profile now; also done at the end.
    void Enregistrer();

    TCVProfile& Profil() { return *m_profil; }
    TListeImprimantes& Imprimantes() { return m_imprimantes; }

    // The library in force, or none.
    static TCVLib* Instance();

private:
    void Demarrer(const std::optional<TImprimantesSysteme>& systeme);

    TCVLib* m_precedente = nullptr;
    std::unique_ptr<TCVProfile> m_profil;
    TListeImprimantes m_imprimantes;
    // The bank referential (TBankRef) belongs here: created after the printer list, freed
    // before the profile.
};

// The profile of the library in force. Without one, an empty profile tied to no file, so
// nothing written to it is kept.
TCVProfile& Profile();
// The printer list of the library in force; without one, an empty list.
TListeImprimantes& ListeImprimantes();
