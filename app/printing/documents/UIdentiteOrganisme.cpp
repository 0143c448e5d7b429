/*
 * Gathers the organisation's identity from the settings or the open file, saves it to either, and
 * builds the report header lines from it. One table ties the stored keys to the fields, and both
 * reading and saving go through it, so a field's key is the same in each place. The identity is
 * read from the settings first, then replaced by the open file's when that file keeps one. The
 * line functions take an identity already read and choose the language and the fallbacks.
 */
#include "UIdentiteOrganisme.h"

#include "TQuery.h"
#include "UCVFichiers.h"
#include "UCVReglages.h"
#include "UChamps.h"
#include "UControlesEtat.h"
#include "UDB.h"
#include "URegistre.h"

#include <QSettings>

namespace {

const QString kGroupe = QStringLiteral("Organisme");
const QString kGroupeInstallation = QStringLiteral("organisme");

// Each text field with its key; the per-language ones end in "_fr" / "_ar".
struct TCle {
    const char* nom;
    // Exactly one of the two member pointers is set in a row: the loops test `simple` and
    // otherwise use `double_` without a test, so a row with neither would go through a null member
    // pointer.
    QString TIdentiteOrganisme::*simple = nullptr;
    std::array<QString, 2> TIdentiteOrganisme::*double_ = nullptr;
};

// These names are the stored keys: renaming one leaves the values already saved under the old name
// unread.
const TCle kCles[] = {
    {"ministere", nullptr, &TIdentiteOrganisme::ministere},
    {"direction", nullptr, &TIdentiteOrganisme::direction},
    {"etablissement", nullptr, &TIdentiteOrganisme::etablissement},
    {"wilaya", nullptr, &TIdentiteOrganisme::wilaya},
    {"tutelle", nullptr, &TIdentiteOrganisme::nomTutelle},
    {"ville", &TIdentiteOrganisme::ville, nullptr},
    {"categorie", &TIdentiteOrganisme::categorie, nullptr},
    {"sigle_tutelle", &TIdentiteOrganisme::sigleTutelle, nullptr},
    {"ligne_tutelle_ar", &TIdentiteOrganisme::ligneTutelleAR, nullptr},
};

QString Lire(QSettings& utilisateur, QSettings& installation, const QString& cle) {
    const QString u = kGroupe + '/' + cle;
    // Presence decides, not content: a key the user saved blank stays blank and does not fall back
    // to the installation's value.
    if (utilisateur.contains(u)) {
        return utilisateur.value(u).toString();
    }
    return installation.value(kGroupeInstallation + '/' + cle).toString();
}

} // namespace

// Each key of the identity with its field, as the settings and the file name them.
std::vector<std::pair<QString, QString*>> ChampsIdentite(TIdentiteOrganisme& id) {
    // The pointers lead into `id` itself, so they hold only while that object lives. A
    // two-language row gives two entries, such as "ville" once but "wilaya_fr" and "wilaya_ar".
    std::vector<std::pair<QString, QString*>> out;
    for (const TCle& c : kCles) {
        const QString nom = QString::fromLatin1(c.nom);
        if (c.simple != nullptr) {
            out.emplace_back(nom, &(id.*c.simple));
        } else {
            out.emplace_back(nom + "_fr", &(id.*c.double_)[kEditionFR]);
            out.emplace_back(nom + "_ar", &(id.*c.double_)[kEditionAR]);
        }
    }
    return out;
}

TIdentiteOrganisme IdentiteReglages() {
    const auto utilisateur = ReglagesCorvanta();
    QSettings installation(DossierProgramme() + QStringLiteral("/qorda.ini"), QSettings::IniFormat);
    TIdentiteOrganisme id;
    for (const auto& [cle, champ] : ChampsIdentite(id)) {
        *champ = Lire(*utilisateur, installation, cle);
    }
    return id;
}

TIdentiteOrganisme IdentiteOrganisme() {
    TIdentiteOrganisme id = IdentiteReglages();
    // A file keeps the identity it was kept with, so that a copy prints its own establishment.
    if (fdb && fdb->Connecte()) {
        const auto valeurs = Registre::Organisation(fdb->Database1);
        // One value kept in the file is enough for it to replace the whole identity: each field is
        // cleared first, so a key the file lacks prints empty instead of mixing in the settings'
        // value.
        if (!valeurs.empty()) {
            for (const auto& [cle, champ] : ChampsIdentite(id)) {
                champ->clear();
                for (const auto& [k, v] : valeurs) {
                    if (k == cle) {
                        *champ = v;
                    }
                }
            }
        }
    }
    return id;
}

QString EnregistrerIdentiteFichier(TDatabase& db, const TIdentiteOrganisme& identite) {
    // The loop returns on its first pass: a single closed month is enough to refuse, and the
    // message is built on the first one listed.
    for (const Registre::TCloture& c : Registre::Clotures(db)) {
        return Registre::Refus(db, QDate(c.annee, c.mois, 1),
                               QStringLiteral("l'identité de l'établissement que ses états "
                                              "impriment ne peut plus être modifiée."));
    }
    // A copy, because ChampsIdentite hands out writable pointers and needs an object that is not
    // const.
    TIdentiteOrganisme id = identite;
    std::vector<std::pair<QString, QString>> valeurs;
    for (const auto& [cle, champ] : ChampsIdentite(id)) {
        valeurs.emplace_back(cle, *champ);
    }
    try {
        // Valider is reached only when the write did not throw; a database error leaves the block
        // before it, and its message becomes the returned text.
        TSavepoint ecriture(db);
        Registre::EcrireOrganisation(db, valeurs);
        ecriture.Valider();
    } catch (const EDatabaseError& e) {
        return e.Message();
    }
    return {};
}

bool EnregistrerIdentiteOrganisme(const TIdentiteOrganisme& id) {
    const auto reglages = ReglagesCorvanta();
    // Blank fields are written too, so after a save every key exists in the user's settings and
    // Lire no longer reaches the installation's file.
    for (const TCle& c : kCles) {
        const QString cle = kGroupe + '/' + QString::fromLatin1(c.nom);
        if (c.simple != nullptr) {
            reglages->setValue(cle, id.*c.simple);
        } else {
            reglages->setValue(cle + "_fr", (id.*c.double_)[kEditionFR]);
            reglages->setValue(cle + "_ar", (id.*c.double_)[kEditionAR]);
        }
    }
    // Pending values are written out now, so that the status read next covers the write itself.
    reglages->sync();
    return reglages->status() == QSettings::NoError;
}

QString LigneEtablissement(const TIdentiteOrganisme& id, int langue) {
    // A language other than Arabic counts as French, which keeps the index within the two-element
    // arrays.
    const int l = langue == kEditionAR ? kEditionAR : kEditionFR;
    const QString nom = id.etablissement[static_cast<std::size_t>(l)].trimmed();
    if (nom.isEmpty()) {
        // The Arabic line falls back to the whole French one, with its " W. " and French province.
        // The nested call runs in French, so it cannot come back here.
        return l == kEditionAR && !id.etablissement[kEditionFR].trimmed().isEmpty()
                   ? LigneEtablissement(id, kEditionFR)
                   : EtablissementParDefaut();
    }
    if (nom.startsWith('#')) {
        return nom.mid(1);
    }
    const QString wilaya = id.wilaya[static_cast<std::size_t>(l)].trimmed();
    if (wilaya.isEmpty()) {
        return nom;
    }
    // "Lycée A" with province "Blida" gives "Lycée A W. Blida" in French.
    return l == kEditionAR ? nom + ' ' + wilaya : nom + QStringLiteral(" W. ") + wilaya;
}

QString EtablissementParDefaut() {
    if (!fdb || !fdb->Connecte()) {
        return {};
    }
    QString ligne;
    if (TQuery* q = fdb->GetQuery(QStringLiteral("select libelle from organismes where "
                                                 "organisme=") +
                                  QString::number(fdb->organisme))) {
        if (!q->IsEmpty()) {
            q->First();
            LireTexte(*q, QStringLiteral("libelle"), ligne);
        }
        // The query goes back whether or not it had a row; without one, `ligne` stays empty and
        // the place name stands alone.
        fdb->FreeQuery(q);
    }
    if (!fdb->faita.trimmed().isEmpty()) {
        // The dash is added only between two parts: "LYCEE" and "BLIDA" give "LYCEE - BLIDA",
        // while "BLIDA" alone gets none.
        ligne += (ligne.isEmpty() ? QString() : QStringLiteral(" - ")) + fdb->faita.trimmed();
    }
    return ligne;
}

QString LigneMinistere(const TIdentiteOrganisme& id, int langue) {
    const auto l = static_cast<std::size_t>(langue == kEditionAR ? kEditionAR : kEditionFR);
    // The empty test comes first because an unset abbreviation would equal an empty ministry line.
    // The comparison is exact, spaces and case included.
    if (!id.sigleTutelle.isEmpty() && id.ministere[l] == id.sigleTutelle) {
        return id.nomTutelle[l];
    }
    return id.ministere[l];
}

void EnTeteOrganisme(TLibelle* ligne1, TLibelle* ligne2, TLibelle* ligne3, const QString& langue) {
    // Read once, so the three labels come from the same identity.
    const TIdentiteOrganisme id = IdentiteOrganisme();
    const int l = langue == QLatin1String("AR") ? kEditionAR : kEditionFR;
    if (ligne1 != nullptr) {
        ligne1->texte = LigneMinistere(id, l);
    }
    if (ligne2 != nullptr) {
        ligne2->texte = id.direction[static_cast<std::size_t>(l)];
    }
    if (ligne3 != nullptr) {
        ligne3->texte = LigneEtablissement(id, l);
    }
}
