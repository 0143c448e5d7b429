// qorda-cli org: the organisation identity of the report headers, read or set without a
// window (an installation is often prepared from a script).

#include "CliCommand.h"
#include "UIdentiteOrganisme.h"

namespace {

// Reads or writes the fields of the organisation identity by key name. runOrg loads the stored
// identity into a local object, then prints one field, prints them all, or changes one and saves
// the whole object. The table kCles links a key name to an accessor for its field, so the lookup,
// the listing and the unknown-key message share one list of names. Nothing is stored until
// EnregistrerIdentiteOrganisme is called, at the end of a set.
constexpr const char* kUsageOrg =
    "org [get [KEY] | set KEY VALUE]  the organisation identity of the report headers";

// Each key with its field; "_fr" / "_ar" pick the language of the two-language fields.
struct TCle {
    const char* nom;
    // Returns the address of the field inside the object passed in, so one accessor serves both
    // for reading and for assigning. The pointer is valid only as long as that object lives.
    QString* (*champ)(TIdentiteOrganisme&);
};

// The order here is the order of the lines printed by "get" and of the names in the unknown-key
// message. A new field needs only a new row.
const TCle kCles[] = {
    {"ministere_fr", [](TIdentiteOrganisme& i) { return &i.ministere[kEditionFR]; }},
    {"ministere_ar", [](TIdentiteOrganisme& i) { return &i.ministere[kEditionAR]; }},
    {"direction_fr", [](TIdentiteOrganisme& i) { return &i.direction[kEditionFR]; }},
    {"direction_ar", [](TIdentiteOrganisme& i) { return &i.direction[kEditionAR]; }},
    {"etablissement_fr", [](TIdentiteOrganisme& i) { return &i.etablissement[kEditionFR]; }},
    {"etablissement_ar", [](TIdentiteOrganisme& i) { return &i.etablissement[kEditionAR]; }},
    {"wilaya_fr", [](TIdentiteOrganisme& i) { return &i.wilaya[kEditionFR]; }},
    {"wilaya_ar", [](TIdentiteOrganisme& i) { return &i.wilaya[kEditionAR]; }},
    {"ville", [](TIdentiteOrganisme& i) { return &i.ville; }},
    {"categorie", [](TIdentiteOrganisme& i) { return &i.categorie; }},
    {"sigle_tutelle", [](TIdentiteOrganisme& i) { return &i.sigleTutelle; }},
    {"tutelle_fr", [](TIdentiteOrganisme& i) { return &i.nomTutelle[kEditionFR]; }},
    {"tutelle_ar", [](TIdentiteOrganisme& i) { return &i.nomTutelle[kEditionAR]; }},
    {"ligne_tutelle_ar", [](TIdentiteOrganisme& i) { return &i.ligneTutelleAR; }},
};

// Exact, case-sensitive match. The result points into the static table, so callers don't free it,
// and they must test for null before using champ.
const TCle* cle(const QString& nom) {
    for (const TCle& c : kCles) {
        if (nom == QLatin1String(c.nom)) {
            return &c;
        }
    }
    return nullptr;
}

int inconnue(const QString& nom, cli::Io& io) {
    QStringList noms;
    for (const TCle& c : kCles) {
        noms << QLatin1String(c.nom);
    }
    io.err << "qorda-cli: unknown key \"" << nom << "\" (keys: " << noms.join(", ") << ")\n";
    return cli::BadInput;
}

int runOrg(const QStringList& args, cli::Io& io) {
    // With no argument at all the action is "get", so plain "org" lists every key.
    const QString action = args.value(0, QStringLiteral("get"));
    TIdentiteOrganisme id = IdentiteOrganisme();
    if (action == QLatin1String("get") && args.size() <= 2) {
        if (args.size() == 2) {
            const TCle* c = cle(args[1]);
            if (c == nullptr) {
                return inconnue(args[1], io);
            }
            io.out << *c->champ(id) << "\n";
            return cli::Ok;
        }
        for (const TCle& c : kCles) {
            io.out << c.nom << "=" << *c.champ(id) << "\n";
        }
        // The leading "# " sets this composed line apart from the KEY=VALUE lines, since it is no
        // key that "set" would accept.
        io.out << "# " << LigneEtablissement(id, kEditionFR) << "\n";
        return cli::Ok;
    }
    // Exactly three arguments, so a value with spaces has to be quoted in the shell to arrive as
    // one. An empty value is accepted and blanks the field.
    if (action == QLatin1String("set") && args.size() == 3) {
        const TCle* c = cle(args[1]);
        if (c == nullptr) {
            return inconnue(args[1], io);
        }
        *c->champ(id) = args[2].trimmed();
        // The whole identity is saved, with the other fields as they were read above.
        if (!EnregistrerIdentiteOrganisme(id)) {
            io.err << "qorda-cli: the organisation identity could not be saved\n";
            return cli::Failure;
        }
        return cli::Ok;
    }
    io.err << "Usage: qorda-cli " << kUsageOrg << "\n";
    return cli::BadInput;
}

const cli::Registrar org({"org", kUsageOrg, runOrg});

} // namespace
