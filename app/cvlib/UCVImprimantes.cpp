/*
 * Holds the printers the program can choose from and which of them is current. Construire merges
 * three sources in turn, and a later source overrides the current entry set by an earlier one. The
 * choice is kept as an index into the list, with -1 for none.
 */
#include "UCVImprimantes.h"

#include "UCVProfile.h"
#include "UCVTexte.h"

#include <QPrinterInfo>

TImprimantesSysteme ImprimantesSysteme() {
    TImprimantesSysteme systeme;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
        systeme.imprimantes.append({info.printerName(), QString(), info.makeAndModel()});
    }
    systeme.defaut = QPrinterInfo::defaultPrinterName();
    return systeme;
}

void TListeImprimantes::Construire(const TImprimantesSysteme& systeme, std::optional<int> cuprinter,
                                   const TCVProfile* profil) {
    Vider();
    m_imprimantes = systeme.imprimantes;
    const QString defaut = systeme.defaut.trimmed().toUpper();
    if (!defaut.isEmpty()) {
        for (int i = 0; i < m_imprimantes.size(); ++i) {
            if (m_imprimantes.at(i).name.trimmed().toUpper() == defaut) {
                m_courante = i;
                break;
            }
        }
    }
    // Checked before the extras are appended: with 3 system printers, a saved 4 is ignored here.
    if (cuprinter && *cuprinter >= 1 && *cuprinter <= m_imprimantes.size()) {
        m_courante = *cuprinter - 1;
    }
    if (profil == nullptr) {
        return;
    }
    // Counting down leaves the lowest number current: with PRINTER02 and PRINTER05 set, 05 is
    // appended first and 02 last.
    for (int n = kImprimantesProfil; n >= 1; --n) {
        const QString nom = profil->Lire(QStringLiteral("PRINTER") +
                                         CadrerDroite(QString::number(n), 2, QStringLiteral("0")));
        if (!nom.isEmpty()) {
            m_imprimantes.append({nom, nom, nom});
            m_courante = static_cast<int>(m_imprimantes.size()) - 1;
        }
    }
}

void TListeImprimantes::Vider() {
    m_imprimantes.clear();
    m_courante = -1;
}

const TPrinterInfo* TListeImprimantes::ImprimanteCourante() const {
    // Points into the list, so it must not be kept across Construire or Vider.
    return m_courante >= 0 && m_courante < m_imprimantes.size() ? &m_imprimantes.at(m_courante)
                                                                : nullptr;
}

void TListeImprimantes::DefinirCourante(int index) {
    m_courante = index >= 0 && index < m_imprimantes.size() ? index : -1;
}
