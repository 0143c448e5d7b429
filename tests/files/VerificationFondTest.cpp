// The page check run beside the opening: reads go on meanwhile, every kind of write waits for
// its verdict, and a damaged file refuses them all with the damage's own code.

#include "AnciennesBases.h"
#include "EDatabaseError.h"
#include "TDatabase.h"
#include "UVerificationFond.h"

#include <QFile>
#include <gtest/gtest.h>

#include <functional>

namespace {

// One way of writing to a database, with the name shown when its case fails.
struct Ecriture {
    const char* nom;
    std::function<void(TDatabase&)> ecrire;
};

// Opening a transaction or a savepoint counts as a write even when no statement follows, so each
// has to wait on its own.
const Ecriture kEcritures[] = {
    {"statement", [](TDatabase& db) { db.ExecSQL("update articles set pu=pu+1"); }},
    {"transaction", [](TDatabase& db) { db.StartTransaction(); }},
    {"savepoint", [](TDatabase& db) { TSavepoint s(db); }},
};

TEST(VerificationFond, WritesWaitForTheVerdictAndADamagedFileRefusesThemAll) {
    for (const bool endommage : {false, true}) {
        for (const Ecriture& e : kEcritures) {
            SCOPED_TRACE(std::string(e.nom) + (endommage ? " damaged" : " sound"));
            FichierTest f;
            RemplirAnnee(f.chemin());
            if (endommage) {
                // Done before the file is opened, so the check meets the damage from its start.
                EndommagerMouvements(f.chemin());
            }
            TDatabase db;
            db.SetDatabaseName(f.chemin());
            db.Open();
            // Declared last, so it is destroyed before the database it was given, and that one
            // before the file.
            const auto verification = VerifierEnFond(db, f.chemin());
            // Reading a sound page never waits.
            db.ExecSQL("select count(*) from articles");
            if (!endommage) {
                // The write may have to wait, but on a sound file it must then go through without
                // an error.
                EXPECT_NO_THROW(e.ecrire(db));
                EXPECT_EQ(verification->Verdict().etat, EtatFichier::Utilisable);
                continue;
            }
            // Tried twice because the refusal must last: the first exception does not use up the
            // verdict.
            for (int fois = 0; fois < 2; ++fois) {
                try {
                    e.ecrire(db);
                    ADD_FAILURE() << "a write to a damaged file went through";
                } catch (const EDatabaseError& err) {
                    EXPECT_EQ(err.Code(), SQLITE_CORRUPT);
                    EXPECT_TRUE(err.Message().contains(QStringLiteral("est endommagé")))
                        << err.Message().toStdString();
                }
            }
            EXPECT_EQ(verification->Verdict().etat, EtatFichier::Endommage);
            // A refused StartTransaction or savepoint must not leave the connection believing that
            // a transaction is open.
            EXPECT_FALSE(db.InTransaction());
        }
    }
}

} // namespace
