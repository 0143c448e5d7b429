/*
 * Loads and saves the organisation identity and builds the header lines of the printed documents
 * from it. One table of keys and member pointers, kCles, drives both reading and writing, so the
 * two use the same key names. Reading looks in the user's settings first, then in the
 * installation's file, key by key; writing goes to the user's settings only. EnTeteOrganisme loads
 * the identity and passes it through the line functions into the labels.
 */
#include "UIdentiteOrganisme.h"

#include "TQuery.h"
#include "UCVFichiers.h"
#include "UCVReglages.h"
#include "UChamps.h"
#include "UControlesEtat.h"
#include "UDB.h"

#include <QSettings>

namespace {

const QString kGroupe = QStringLiteral("Organisme");
const QString kGroupeInstallation = QStringLiteral("organisme");

// Each text field with its key; the per-language ones end in "_fr" / "_ar".
struct TCle {
    // Exactly one of the two member pointers is set in each row: the loops test only `simple` and
    // otherwise use `double_` unchecked.
    const char* nom;
    QString TIdentiteOrganisme::*simple = nullptr;
    std::array<QString, 2> TIdentiteOrganisme::*double_ = nullptr;
};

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
    // Tests for presence, not for text: a value the user saved empty still hides the
    // installation's. Since saving writes each key of the table, the installation's identity no
    // longer shows through afterwards.
    if (utilisateur.contains(u)) {
        return utilisateur.value(u).toString();
    }
    return installation.value(kGroupeInstallation + '/' + cle).toString();
}

} // namespace

TIdentiteOrganisme IdentiteOrganisme() {
    const auto utilisateur = ReglagesCorvanta();
    QSettings installation(DossierProgramme() + QStringLiteral("/qorda.ini"), QSettings::IniFormat);
    TIdentiteOrganisme id;
    for (const TCle& c : kCles) {
        const QString nom = QString::fromLatin1(c.nom);
        if (c.simple != nullptr) {
            id.*c.simple = Lire(*utilisateur, installation, nom);
        } else {
            (id.*c.double_)[kEditionFR] = Lire(*utilisateur, installation, nom + "_fr");
            (id.*c.double_)[kEditionAR] = Lire(*utilisateur, installation, nom + "_ar");
        }
    }
    return id;
}

bool EnregistrerIdentiteOrganisme(const TIdentiteOrganisme& id) {
    const auto reglages = ReglagesCorvanta();
    for (const TCle& c : kCles) {
        const QString cle = kGroupe + '/' + QString::fromLatin1(c.nom);
        if (c.simple != nullptr) {
            reglages->setValue(cle, id.*c.simple);
        } else {
            reglages->setValue(cle + "_fr", (id.*c.double_)[kEditionFR]);
            reglages->setValue(cle + "_ar", (id.*c.double_)[kEditionAR]);
        }
    }
    // setValue may only buffer the change; sync writes it out, so the status read next also covers
    // a failed write.
    reglages->sync();
    return reglages->status() == QSettings::NoError;
}

QString LigneEtablissement(const TIdentiteOrganisme& id, int langue) {
    // Any value other than kEditionAR becomes French, which keeps the index inside the two-element
    // arrays.
    const int l = langue == kEditionAR ? kEditionAR : kEditionFR;
    const QString nom = id.etablissement[static_cast<std::size_t>(l)].trimmed();
    if (nom.isEmpty()) {
        // Goes one level deep at most, since the French call cannot take this branch again. The
        // French name then comes with the French province and its "W.".
        return l == kEditionAR && !id.etablissement[kEditionFR].trimmed().isEmpty()
                   ? LigneEtablissement(id, kEditionFR)
                   : EtablissementParDefaut();
    }
    if (nom.startsWith('#')) {
        return nom.mid(1);
    }
    // For example "LYCEE X" with province "BLIDA" gives "LYCEE X W. BLIDA" in French, and the two
    // joined by a space alone in Arabic.
    const QString wilaya = id.wilaya[static_cast<std::size_t>(l)].trimmed();
    if (wilaya.isEmpty()) {
        return nom;
    }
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
        // Outside the IsEmpty test, so that a query without rows is released as well.
        fdb->FreeQuery(q);
    }
    if (!fdb->faita.trimmed().isEmpty()) {
        // The separator goes in only after a label: "LYCEE" and "BLIDA" give "LYCEE - BLIDA",
        // while a missing label gives "BLIDA" alone.
        ligne += (ligne.isEmpty() ? QString() : QStringLiteral(" - ")) + fdb->faita.trimmed();
    }
    return ligne;
}

QString LigneMinistere(const TIdentiteOrganisme& id, int langue) {
    const auto l = static_cast<std::size_t>(langue == kEditionAR ? kEditionAR : kEditionFR);
    // Without the empty test, a blank ministry line would equal an unset abbreviation and be
    // replaced by the supervising office's name. The comparison is exact, so case and surrounding
    // spaces count.
    if (!id.sigleTutelle.isEmpty() && id.ministere[l] == id.sigleTutelle) {
        return id.nomTutelle[l];
    }
    return id.ministere[l];
}

void EnTeteOrganisme(TLibelle* ligne1, TLibelle* ligne2, TLibelle* ligne3, const QString& langue) {
    // Read again at each call, so a saved change of identity appears in the next header filled.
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
