#pragma once

#include <QString>

#include <array>

class TDatabase;
class TLibelle;

// Languages of the printed texts: index into the per-language fields below.
enum TLangueEdition { kEditionFR = 0, kEditionAR = 1 };

// Who prints: the organisation identity of the report headers, in French and Arabic. An
// installation setting, kept in the user's maker settings (group "Organisme"); a key missing
// there falls back to the program folder's "qorda.ini" (group "organisme"), so that an
// installation can ship its identity.
struct TIdentiteOrganisme {
    std::array<QString, 2> ministere;
    std::array<QString, 2> direction;
    // The establishment's name; a leading "#" prints the name alone, without the province.
    std::array<QString, 2> etablissement;
    std::array<QString, 2> wilaya;
    // The town of the "Fait à … Le …" lines.
    QString ville;
    // The organisation category code ("5" selects the residence blocks of the Arabic card).
    QString categorie;
    // The supervising office: its abbreviation, and the full ministry names that replace a
    // ministry line equal to the abbreviation.
    QString sigleTutelle;
    std::array<QString, 2> nomTutelle;
    // The extra header line of the Arabic monthly card naming the supervising office.
    QString ligneTutelleAR;
};

// The open file's identity when it keeps one, else the settings'.
TIdentiteOrganisme IdentiteOrganisme();
// The settings' identity alone: the default for files that keep none yet.
TIdentiteOrganisme IdentiteReglages();
bool EnregistrerIdentiteOrganisme(const TIdentiteOrganisme& identite);
// Keeps the identity in the management file (the fingerprint of its closed months covers it);
// the French refusal, or empty when kept. A file with closed months keeps its identity.
QString EnregistrerIdentiteFichier(TDatabase& db, const TIdentiteOrganisme& identite);

// "name W. province" (French) or "name province" (Arabic); the name alone, without its "#",
// when it starts with "#" or no province is set. Without a name in that language: the French
// line, and before any identity was entered, EtablissementParDefaut() - what the main window's
// header shows, so that documents never print a lone "W.".
QString LigneEtablissement(const TIdentiteOrganisme& identite, int langue);
// The open file's kind of organisation and place name ("LYCEE - INTERNAT - BLIDA"); empty
// without an open file.
QString EtablissementParDefaut();
// The ministry line, or the supervising office's full name when the line is its abbreviation.
QString LigneMinistere(const TIdentiteOrganisme& identite, int langue);

// Puts the ministry, direction and establishment lines into the three header labels (each may
// be absent): the Arabic ones for "AR", the French ones otherwise.
void EnTeteOrganisme(TLibelle* ligne1, TLibelle* ligne2, TLibelle* ligne3, const QString& langue);
