#pragma once

#include "UCleRIB.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// A bank of the referential. The fourth and fifth texts are its telephone and fax numbers.
struct TKESO_bankinf {
    QString code; // 3 characters
    QString nom;
    QString description;
    QString siege;
    QString tel; // fourth text of the line
    QString fax; // fifth text of the line
};

struct TKESO_Agenceinf {
    TKESO_bankinf* banque = nullptr;
    QString code; // 5 characters
    QString nom;
    QString adresse;
    QString codePostal;
    QString Cle() const { return (banque ? banque->code : QString()) + code; }
};

// The referential of banks and agencies, read from "cv.keso.bank.ref": banks sorted by code,
// agencies by bank then agency code, with their code lists in the same order.
class TBankRef {
public:
    enum Origine { Aucune, Local, System };

    // Finds the referential: the copy beside the program (`local`) refreshes the one in the
    // configuration folder (`systeme`) when it is newer; the latter is used when it exists.
    TBankRef(const QString& local, const QString& systeme);
    // The program's folders.
    TBankRef();
    ~TBankRef();
    TBankRef(const TBankRef&) = delete;
    TBankRef& operator=(const TBankRef&) = delete;

    // The referential in force: the last one created that still lives, else one made from the
    // program's folders on first use.
    static TBankRef& Instance();

    // The control key: the program's one key routine.
    static QString CleRIB(const QString& banque, const QString& agence, const QString& compte) {
        return ::CleRIB(banque, agence, compte);
    }

    // Bounds of a referential file: a real one is a few hundred kilobytes of short lines.
    static constexpr qint64 kTailleMaxFichier = qint64(4) << 20;
    static constexpr int kLongueurMaxLigne = 1024;

    // Reads a referential file; false (and an empty referential) when it cannot be read or goes
    // past the bounds. Lines with a bank or agency code that is not made of digits are left out.
    // Either way Avertissements() names the file and says what was refused.
    bool Charger(const QString& chemin);
    // Writes the referential (version = today) through a temporary file renamed into place.
    bool Enregistrer(const QString& chemin);
    // The version line of a file ("" when missing, unreadable or past the bounds).
    static QString LireVersion(const QString& chemin);
    // What was refused or left out while finding and reading the referential, one French
    // sentence each naming the file; empty when all went well.
    const QStringList& Avertissements() const { return m_avertissements; }
    // Set once the warnings were shown to the user.
    bool avertissementsMontres = false;

    const QString& Chemin() const { return m_chemin; }
    const QString& Version() const { return m_version; }
    Origine Provenance() const { return m_origine; }
    bool Modifie() const { return m_modifie; }
    void SetModifie(bool m) { m_modifie = m; }

    int NombreBanques() const { return int(m_banques.size()); }
    int NombreAgences() const { return int(m_agences.size()); }
    TKESO_bankinf* Banque(int position) const;
    TKESO_bankinf* BanqueParCode(const QString& code) const;
    int PositionBanque(const QString& code) const { return m_codesBanques.indexOf(code); }
    TKESO_Agenceinf* Agence(int position) const;
    // By bank code + agency code (8 characters).
    TKESO_Agenceinf* AgenceParCle(const QString& cle) const;
    int PositionAgence(const QString& cle) const { return m_clesAgences.indexOf(cle); }
    // First agency of a bank; previous and next agency of the same bank (nullptr: none).
    TKESO_Agenceinf* PremiereAgence(const QString& banque) const;
    TKESO_Agenceinf* AgencePrecedente(const QString& cle) const;
    TKESO_Agenceinf* AgenceSuivante(const QString& cle) const;

    // Editing (the referential tab).
    TKESO_bankinf* AjouterBanque(const QString& code);
    TKESO_Agenceinf* AjouterAgence(TKESO_bankinf* banque, const QString& code);
    void SupprimerBanque(TKESO_bankinf* banque); // with its agencies
    void SupprimerAgence(TKESO_Agenceinf* agence);

private:
    void Vider();
    void Trier();
    TKESO_bankinf* BanqueOuInconnue(const QString& code);

    QString m_chemin;
    QString m_version;
    QStringList m_avertissements;
    Origine m_origine = Aucune;
    bool m_modifie = false;
    std::vector<std::unique_ptr<TKESO_bankinf>> m_banques;
    std::vector<std::unique_ptr<TKESO_Agenceinf>> m_agences;
    QStringList m_codesBanques;
    QStringList m_clesAgences;
    TBankRef* m_precedente = nullptr;
};

// "" when the identity is correct, else "Code Banque erroné", "Code Agence erroné",
// "Numéro du compte erroné" or "Clé de Contrôle erronée".
QString VerifierRIB(const QString& banque, const QString& agence, const QString& cle,
                    const QString& compte);

// The file name of the referential.
QString NomReferentiel();
