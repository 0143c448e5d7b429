#pragma once

#include <QList>
#include <QString>

#include <optional>

class TCVProfile;

struct TPrinterInfo {
    QString name;
    QString port;
    QString driver;
};

// The machine's printers as the system gives them, and the default printer's name.
struct TImprimantesSysteme {
    QList<TPrinterInfo> imprimantes;
    QString defaut;
};

// The printers known to Qt (CUPS): name, driver (make and model); no port is given.
TImprimantesSysteme ImprimantesSysteme();

// The printer list and its current entry.
class TListeImprimantes {
public:
    // The number of extra printers the profile may add ("PRINTER01".."PRINTER20").
    static constexpr int kImprimantesProfil = 20;

    // Builds the list: the system's printers with the default one current, then the saved
    // position `cuprinter` (1-based) when it falls inside the list, then the profile's extra
    // printers from number 20 down to 1, each added and made current.
    void Construire(const TImprimantesSysteme& systeme, std::optional<int> cuprinter,
                    const TCVProfile* profil);
    void Vider();

    const QList<TPrinterInfo>& Imprimantes() const { return m_imprimantes; }
    // Index of the current entry, -1 when none.
    int Courante() const { return m_courante; }
    const TPrinterInfo* ImprimanteCourante() const;
    // Makes the entry at `index` current; an index outside the list means none.
    void DefinirCourante(int index);
    // 1-based position of the current entry, 0 when none (the saved "cuprinter").
    int Position() const { return m_courante + 1; }

private:
    QList<TPrinterInfo> m_imprimantes;
    int m_courante = -1;
};
