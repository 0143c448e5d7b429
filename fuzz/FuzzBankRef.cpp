// libFuzzer target: any bytes as the bank referential beside the program, read through the
// start-up search (version, copy to the configuration folder, load), every lookup walked, then
// saved and read back: the copy must hold the same banks and agencies.

#include "FuzzCommun.h"
#include "UBankRef.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString local = EcrireFichierFuzz(QStringLiteral("local.ref"), Octets(data, size));
    const QString systeme = DossierFuzz() + QStringLiteral("/systeme.ref");
    QFile::remove(systeme);
    TBankRef ref(local, systeme);
    for (int i = 0; i < ref.NombreBanques(); ++i) {
        const TKESO_bankinf* b = ref.Banque(i);
        if (!b || ref.BanqueParCode(b->code) == nullptr) {
            Constat("a bank is not found by its code");
        }
        ref.PremiereAgence(b->code);
    }
    for (int i = 0; i < ref.NombreAgences(); ++i) {
        const TKESO_Agenceinf* a = ref.Agence(i);
        if (!a || !a->banque || ref.AgenceParCle(a->Cle()) == nullptr) {
            Constat("an agency is not found by its key");
        }
        ref.AgenceSuivante(a->Cle());
        ref.AgencePrecedente(a->Cle());
    }
    if (ref.Provenance() == TBankRef::Aucune) {
        return 0;
    }
    const QString copie = DossierFuzz() + QStringLiteral("/copie.ref");
    if (!ref.Enregistrer(copie)) {
        Constat("the referential cannot be saved");
    }
    TBankRef relu(copie, DossierFuzz() + QStringLiteral("/absent/none.ref"));
    if (relu.NombreBanques() != ref.NombreBanques() ||
        relu.NombreAgences() != ref.NombreAgences()) {
        Constat("the saved referential does not read back the same");
    }
    return 0;
}
