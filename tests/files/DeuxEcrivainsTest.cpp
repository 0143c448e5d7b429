// Two programs writing one management file: this process holds the data module with its
// balances, the other (the pilot program) posts or holds the write lock meanwhile.

#include "AnciennesBases.h"
#include "EDatabaseError.h"
#include "FichierTest.h"
#include "TestDirs.h"
#include "UChamps.h"
#include "UDB.h"
#include "UListeDenrees.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// The code stays at -1 unless the pilot ends by itself, so a crash or a timeout cannot be taken
// for the success code 0.
struct Autre {
    int code = -1;
    QString out;
};

// Runs the pilot program to its end.
Autre Piloter(const QStringList& args) {
    QProcess p;
    p.start(qtest::binDir() + QStringLiteral("/pilote_crash"), args);
    Autre r;
    // The failure is recorded here, and the caller also sees it through the code left at -1.
    if (!p.waitForStarted(10000) || !p.waitForFinished(30000)) {
        ADD_FAILURE() << "pilote_crash did not run";
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Both streams are joined so that the pilot's error text appears in the message of a failed
    // check.
    r.out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return r;
}

class DeuxEcrivains : public testing::Test {
protected:
    // The opening stock is 1440.66 at 2, hence the value 2881.32. The rows are written before the
    // module connects, and the list of balances is installed before the module is made active. The
    // last line places the articles on RIZ, the article the typed exits are meant for.
    void SetUp() override {
        f.executer("insert into options values(1,2009,'FR','',1);"
                   "insert into articles values(1,'RIZ',2,0,1440.66,2,2881.32)");
        module.Connecter(f.chemin());
        module.SetListeDenrees(std::make_unique<TListeDenrees>(nullptr, QDate(2009, 12, 31)));
        module.SetActif(true);
        module.AttacherDefilementArticles();
        ASSERT_TRUE(module.db_ARTICLES.Locate(QStringLiteral("CODE_ART"), {1}));
    }

    double Restes() {
        // The cast relies on SetUp, which installed a TListeDenrees. An article that is not found
        // gives -1, which no expectation here accepts.
        const auto* l = static_cast<const TListeDenrees*>(module.ListeDenrees());
        const TBilanDenree* b = l->FindArticle(1);
        return b ? b->QuantiteRestes() : -1;
    }

    // An exit typed in this process, not posted yet.
    void Sortie(double quantite) {
        TDataSet& st = module.db_STOCK;
        // Append already gives the row its movement number, before anything is written; the tests
        // depend on that gap between typing and Post.
        st.Append();
        st.FieldByName(QStringLiteral("NAT_OP")).SetValue(22);
        st.FieldByName(QStringLiteral("QUANTITE")).SetValue(quantite);
        st.FieldByName(QStringLiteral("DATE_OP")).SetValue(QDate(2009, 12, 31));
    }

    // Members are destroyed in reverse order, so the module goes first, while its file object
    // still exists.
    FichierTest f;
    Tfdb module;
};

TEST_F(DeuxEcrivains, AStaleWindowNeverWritesANegativeStockNorADuplicateNumber) {
    EXPECT_DOUBLE_EQ(Restes(), 1440.66);
    // The exit is typed against 1 440.66 while the other program takes 1 400.
    Sortie(1000);
    // The other program's exit is dated the day before, so it lowers the stock available on 31
    // December: 1440.66 - 1400 leaves 40.66.
    const Autre autre = Piloter({QStringLiteral("sortie"), f.chemin(), QStringLiteral("1"),
                                 QStringLiteral("1400"), QStringLiteral("2009-12-30")});
    ASSERT_EQ(autre.code, 0) << autre.out.toStdString();
    EXPECT_EQ(autre.out.trimmed(), QStringLiteral("saved 1"));
    try {
        // Post has to count from what the file holds now. The balance in memory still says 1440.66
        // and would let the exit through.
        module.db_STOCK.Post();
        ADD_FAILURE() << "an exit of 1000 against 40.66 was stored";
    } catch (const EStockNegatif& e) {
        EXPECT_EQ(e.Jour(), QDate(2009, 12, 31));
        // 40.66 - 1000 = -959.34, the stock the day would have ended with.
        EXPECT_DOUBLE_EQ(e.Stock(), -959.34);
    }
    // Drops the refused row, so that the next Sortie starts a new one.
    module.db_STOCK.Cancel();
    // The balances notice the other program's write.
    EXPECT_DOUBLE_EQ(Restes(), 1440.66);
    // Actualiser returns true when it found a write by another program and recomputed. The second
    // call finds nothing new and returns false.
    EXPECT_TRUE(module.Actualiser());
    EXPECT_NEAR(Restes(), 40.66, 1e-9);
    EXPECT_FALSE(module.Actualiser());

    // Both number their movement 2; the one stored second takes the next number.
    Sortie(40);
    // One movement is stored, so the typed row is numbered 2. The pilot then stores its own number
    // 2, and Post must move this row to 3.
    EXPECT_EQ(module.db_STOCK.FieldByName(QStringLiteral("NUM_MVT")).AsInteger(), 2);
    ASSERT_EQ(Piloter({QStringLiteral("sortie"), f.chemin(), QStringLiteral("1"),
                       QStringLiteral("0.5"), QStringLiteral("2009-12-30")})
                  .code,
              0);
    module.db_STOCK.Post();
    EXPECT_EQ(module.db_STOCK.FieldByName(QStringLiteral("NUM_MVT")).AsInteger(), 3);
    // Rows and distinct numbers side by side: a number used twice would give 3/2.
    EXPECT_EQ(f.valeur("select count(*)||'/'||count(distinct num_mvt) from stock"),
              QStringLiteral("3/3"));
    // 1440.66 - 1400 - 0.5 - 40 = 0.16. Rounding hides the noise of binary fractions.
    EXPECT_EQ(f.valeur("select round(1440.66-sum(quantite),2) from stock"), QStringLiteral("0.16"));
}

TEST_F(DeuxEcrivains, LockedThenReplacedFileIsToldAndTheRowKept) {
    QProcess verrou;
    verrou.start(qtest::binDir() + QStringLiteral("/pilote_crash"),
                 {QStringLiteral("verrou"), f.chemin(), QStringLiteral("7000")});
    // Waiting for "ready" makes sure that the other program has reached its lock before Post is
    // tried.
    ASSERT_TRUE(verrou.waitForReadyRead(10000));
    ASSERT_EQ(verrou.readLine().trimmed(), QByteArray("ready"));
    Sortie(10);
    try {
        module.db_STOCK.Post();
        ADD_FAILURE() << "posted under another program's lock";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Verrouille()) << e.Message().toStdString();
    }
    // Nothing typed is lost: the row waits for another try.
    EXPECT_EQ(module.db_STOCK.state(), TDataSet::dsInsert);
    EXPECT_DOUBLE_EQ(module.db_STOCK.FieldByName(QStringLiteral("QUANTITE")).AsFloat(), 10);
    // Once the other program has ended, the same row is posted as it stands, without being typed
    // again.
    ASSERT_TRUE(verrou.waitForFinished(15000));
    module.db_STOCK.Post();
    EXPECT_EQ(f.valeur("select quantite from stock"), QStringLiteral("10.0"));

    // Another program puts a different file in its place.
    const QString copie = f.chemin() + QStringLiteral("-copie");
    ASSERT_TRUE(QFile::copy(f.chemin(), copie));
    // The rename puts another file under the same name. A connection opened earlier would still
    // point to the old one, so a row written through it would never be found at this path, even
    // though both files hold the same rows.
    ASSERT_EQ(std::rename(copie.toUtf8().constData(), f.chemin().toUtf8().constData()), 0);
    Sortie(5);
    try {
        module.db_STOCK.Post();
        ADD_FAILURE() << "posted into a replaced file";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.FichierRemplace()) << e.Message().toStdString();
        EXPECT_TRUE(module.MessageEcriture(e).startsWith(
            QStringLiteral("Le fichier ") + f.chemin() +
            QStringLiteral(" a été remplacé ou déplacé par un autre programme")))
            << module.MessageEcriture(e).toStdString();
    }
    module.db_STOCK.Cancel();
}

} // namespace
