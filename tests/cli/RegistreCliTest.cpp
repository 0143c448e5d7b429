// qorda-cli post, amend, delete, close, reopen, journal, verify and check on closed months and
// the journal of corrections.

#include "CliProcess.h"
#include "EtatOutils.h"
#include "FichierGestion.h"
#include "TestDirs.h"
#include "UMotDePasse.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

using qtest::FichierGestion;
using qtest::J;

namespace {

// Stops before the date, which is the day the test runs. The text holds accents, so it is compared
// through QString::fromUtf8.
const char* const kRefusMars = "Le mois de mars 2009 est clôturé depuis le ";

// Another program writing the file.
void executer(const QString& chemin, const QString& sql) {
    // Writes through SQLite directly, so neither the refusal of closed months nor the journal of
    // corrections comes into play. The tests use it to make changes that check and verify must
    // find.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(chemin.toUtf8().constData(), &db), SQLITE_OK);
    char* erreur = nullptr;
    // sqlite3_exec runs the statements of the text one after the other, which lets a caller pass
    // several separated by semicolons. The error text it may allocate is the caller's to release;
    // sqlite3_free does nothing on null.
    EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &erreur), SQLITE_OK)
        << (erreur ? erreur : "");
    sqlite3_free(erreur);
    sqlite3_close(db);
}

// Hashes the file's whole content, so that a refused command can be shown to have left each byte
// as it was. A file that cannot be opened gives an empty array.
QByteArray sha256(const QString& chemin) {
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

// A year with January to March closed by ALI (rights A, password "secret"); MOHA has rights C
// and no password.
class RegistreCli : public testing::Test {
protected:
    // Spreads the movements so that each month has one: 3 in January, 2 in February, 1 in March, 4
    // in April, which stays open. March also gets a head count and a menu for the 15th, and the
    // statement tests rely on that menu. A fatal failure in here keeps the test's body from
    // running.
    void SetUp() override {
        f.sql(QStringLiteral("insert into fournisseur (code_four, nom_prenom) values (1, 'SARL')"));
        f.article(1, QStringLiteral("RIZ"), 20, 2);
        f.article(2, QStringLiteral("SUCRE"), 5, 1);
        f.mouvement(1, 1, 22, J(15, 3), 2, 2);
        f.mouvement(2, 1, 10, J(10, 2), 4, 2);
        f.mouvement(3, 2, 22, J(15, 1), 1, 1);
        f.mouvement(4, 1, 22, J(15, 4), 3, 2);
        f.effectif(J(15, 3), 1, 10, 20, 5, 10);
        f.menu(J(15, 3), "CAFE", "RIZ", "GATEAU", "SOUPE");
        f.sql(QStringLiteral("insert into users values ('ALI', '%1', 'A'), ('MOHA', '', 'C')")
                  .arg(HacherMotDePasse(QStringLiteral("secret"))));
        // The file must be closed before the first qorda-cli run, which opens it from another
        // process.
        f.fermer();
        chemin = f.chemin();
        // Months have to be closed in order, since a month is refused while the one before it is
        // open. The loop therefore goes from January to March, and empreintes is filled in the
        // same order.
        for (const char* mois : {"01/2009", "02/2009", "03/2009"}) {
            const qtest::CliResult r = ali({"close", chemin, mois});
            ASSERT_EQ(r.code, 0) << mois << r.err.toStdString();
            // The first line that close prints is the fingerprint, in its grouped form.
            empreintes << r.out.section(u'\n', 0, 0);
        }
    }

    qtest::CliResult cli(const QStringList& args, const QByteArray& entree = {}) {
        qtest::CliOptions o;
        // Points the program at a temporary home, so that a run neither reads nor changes the
        // settings of the account running the tests.
        o.environment.insert(QStringLiteral("QORDA_HOME"), home.path());
        o.input = entree;
        return qtest::runCli(args, o);
    }
    // Runs a command as ALI, adding the user after the given arguments and sending the password on
    // standard input. Cases that name another user must go through cli() instead, or --user would
    // be given twice.
    qtest::CliResult ali(QStringList args) {
        args << QStringLiteral("--user") << QStringLiteral("ali");
        return cli(args, "secret\n");
    }
    // Reads the journal through the command line, as a list in the order of its numbers: entry n
    // is at index n - 1. Reading it takes no user. Output that is not a JSON array gives an empty
    // list, which the callers' size checks catch.
    QJsonArray journal() {
        const qtest::CliResult r = cli({"journal", chemin, "--json"});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out.toUtf8()).array();
    }

    FichierGestion f;
    // Serves as the program's home and also receives the files that tests make, such as the next
    // year's file and the PDFs. It is removed with the fixture.
    QTemporaryDir home;
    QString chemin;
    // Fingerprints printed at closing: index 0 is January, 1 February, 2 March.
    QStringList empreintes;
};

TEST_F(RegistreCli, FingerprintsAreShortHexInFoursAndChained) {
    ASSERT_EQ(empreintes.size(), 3);
    // Sixteen upper case hexadecimal digits in four groups joined by dashes. The anchors refuse
    // anything before or after them.
    const QRegularExpression forme(QStringLiteral("^[0-9A-F]{4}(-[0-9A-F]{4}){3}$"));
    for (const QString& e : empreintes) {
        EXPECT_TRUE(forme.match(e).hasMatch()) << e.toStdString();
    }
    // A set drops equal values, so a size of 3 means that the three fingerprints differ.
    EXPECT_EQ(QSet<QString>(empreintes.begin(), empreintes.end()).size(), 3);
    for (int m = 0; m < 3; ++m) {
        const qtest::CliResult r =
            cli({"verify", chemin, QStringLiteral("0%1/2009").arg(m + 1), empreintes[m]});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
    }
    // One month's fingerprint does not vouch for another.
    EXPECT_EQ(cli({"verify", chemin, "03/2009", empreintes[1]}).code, 7);
    // April is not closed, so it has nothing to match: verify answers 7, as it does for a wrong
    // fingerprint.
    EXPECT_EQ(cli({"verify", chemin, "04/2009", empreintes[2]}).code, 7);
    EXPECT_EQ(cli({"check", chemin}).code, 0);
}

TEST_F(RegistreCli, RefusalsAndBadInputLeaveTheFileUnchanged) {
    // commeAli chooses between ali(), which adds the user and the password, and a plain run for
    // cases that name their own user or need none. message is a part of the expected error text.
    struct Cas {
        QStringList args;
        bool commeAli;
        int code;
        const char* message;
    };
    const QString p = chemin;
    // The closed month is tested from both sides: movement 4 may not be moved from April into
    // March, nor movement 1 from March out to April. Asking for 30 of article 1 must exceed the
    // stock, since 20 at the start and 4 bought make 24 at most. 1e308 is a number a double can
    // hold, yet it gets the same refusal as 0. Most of the messages in French come with code 1,
    // the program's rules refusing, while code 2 goes with arguments that are wrong in themselves.
    const Cas cas[] = {
        {{"close", p, "03/2009"}, true, 1, "Le mois de mars 2009 est déjà clôturé"},
        {{"close", p, "05/2009"},
         true,
         1,
         "Le mois de avril 2009 doit être clôturé avant celui de mai 2009."},
        {{"close", p, "04/2010"}, true, 1, "n'est pas de l'année de gestion 2009"},
        {{"close", p, "13/2009"}, true, 2, "usage"},
        {{"close", p, "04/2009", "--user", "moha"}, false, 1, ""},
        {{"reopen", p, "05/2009", "--reason", "erreur"},
         true,
         1,
         "Le mois de mai 2009 n'est pas clôturé."},
        {{"reopen", p, "03/2009"}, true, 2, "--reason"},
        {{"reopen", p, "03/2009", "--reason", "erreur", "--user", "moha"}, false, 1, ""},
        {{"post", p, "--date", "15/03/2009", "--article", "1", "--nature", "22", "--quantity", "1"},
         true,
         1,
         kRefusMars},
        {{"post", p, "--date", "15/04/2009", "--article", "1", "--nature", "11", "--quantity", "1"},
         true,
         2,
         "nature \"11\""},
        {{"post", p, "--date", "15/04/2009", "--article", "1", "--nature", "22", "--quantity", "0"},
         true,
         2,
         "quantity must be above 0"},
        {{"post", p, "--date", "15/04/2009", "--article", "1", "--nature", "22", "--quantity",
          "1e308"},
         true,
         2,
         "quantity must be above 0"},
        {{"post", p, "--date", "15/04/2009", "--article", "1", "--nature", "22", "--quantity",
          "beaucoup"},
         true,
         2,
         "is not a number"},
        {{"post", p, "--date", "15/04/2009", "--article", "9", "--nature", "22", "--quantity", "1"},
         true,
         2,
         "no foodstuff 9"},
        {{"post", p, "--date", "15/04/2010", "--article", "1", "--nature", "22", "--quantity", "1"},
         true,
         1,
         "n'est pas dans l'année de gestion 2009"},
        {{"post", p, "--date", "15/04/2009", "--article", "1", "--nature", "22", "--quantity",
          "30"},
         true,
         1,
         "Stock insuffisant"},
        {{"post", p, "--date", "15/04/2009", "--article", "1", "--nature", "10", "--quantity", "1",
          "--price", "2", "--supplier", "7"},
         true,
         1,
         "Le code fournisseur 7 n'existe pas."},
        {{"amend", p, "1", "--quantity", "1"}, true, 1, kRefusMars},
        {{"amend", p, "4", "--date", "20/03/2009"}, true, 1, kRefusMars},
        {{"amend", p, "1", "--date", "20/04/2009"}, true, 1, kRefusMars},
        {{"amend", p, "999", "--quantity", "1"}, true, 1, "no movement 999"},
        {{"delete", p, "1"}, true, 1, kRefusMars},
        {{"delete", p, "999"}, true, 1, "no movement 999"},
        {{"delete", p, "deux"}, true, 2, "is not a movement number"},
        {{"verify", p, "03/2009", "12-34"}, false, 2, "is not a fingerprint"},
    };
    // Taken once, after the fixture's three closings. The cases run one after the other on the
    // same file, so a case that wrote to it would fail its own comparison and the later ones too.
    const QByteArray avant = sha256(chemin);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const qtest::CliResult r = c.commeAli ? ali(c.args) : cli(c.args);
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        EXPECT_EQ(sha256(chemin), avant);
    }
    // A wrong password.
    EXPECT_EQ(cli({"close", p, "04/2009", "--user", "ali"}, "faux\n").code, 1);
    EXPECT_EQ(sha256(chemin), avant);
}

TEST_F(RegistreCli, EveryActionIsJournaledWithItsRowsBeforeAndAfter) {
    qtest::CliResult r = ali({"post", chemin, "--date", "16/04/2009", "--article", "1", "--nature",
                              "21", "--quantity", "1.5", "--obs", "oubli"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // post prints the number of the new movement. The fixture ends at 4, so this one is 5, and the
    // amendment below uses it.
    const QString num = r.out.trimmed();
    EXPECT_EQ(num, QStringLiteral("5"));
    // Two fields are changed by one command, which must give one journal entry holding both, not
    // two.
    ASSERT_EQ(ali({"amend", chemin, num, "--quantity", "2", "--nature", "24"}).code, 0);
    ASSERT_EQ(ali({"delete", chemin, "4"}).code, 0);
    ASSERT_EQ(ali({"close", chemin, "04/2009"}).code, 0);
    // Reopening March also reopens April, closed after it, and starts with the latest month. No
    // month is thus left closed behind an open one.
    r = ali({"reopen", chemin, "03/2009", "--reason", "facture oubliée"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("reopened 04/2009\nreopened 03/2009\n"));
    ASSERT_EQ(cli({"passwd", chemin, "moha"}, "neuf\n").code, 0);

    const QJsonArray j = journal();
    struct Attendu {
        const char* action;
        const char* table;
        const char* cle;
    };
    // The first three entries are the fixture's own closings. The others follow the commands above
    // in order, with the single reopen command giving two entries, so six commands add seven
    // entries and the total is 10.
    const Attendu attendus[] = {
        {"cloture", "clotures", "mois=2009-01"},     {"cloture", "clotures", "mois=2009-02"},
        {"cloture", "clotures", "mois=2009-03"},     {"ajout", "STOCK", "NUM_MVT=5"},
        {"modification", "STOCK", "NUM_MVT=5"},      {"suppression", "STOCK", "NUM_MVT=4"},
        {"cloture", "clotures", "mois=2009-04"},     {"reouverture", "clotures", "mois=2009-04"},
        {"reouverture", "clotures", "mois=2009-03"}, {"modification", "users", "username=moha"},
    };
    // Must stop the test on a difference, because the loop runs over the journal's size and
    // indexes attendus with it.
    ASSERT_EQ(j.size(), int(std::size(attendus)));
    for (int i = 0; i < j.size(); ++i) {
        const QJsonObject e = j[i].toObject();
        SCOPED_TRACE(i);
        EXPECT_EQ(e["num"].toInt(), i + 1);
        EXPECT_EQ(e["action"].toString(), QLatin1String(attendus[i].action));
        EXPECT_EQ(e["table"].toString(), QLatin1String(attendus[i].table));
        EXPECT_EQ(e["key"].toString(), QLatin1String(attendus[i].cle));
        // The time is that of the run, so only its form can be checked.
        EXPECT_TRUE(QDateTime::fromString(e["when"].toString(), Qt::ISODate).isValid());
    }
    // The journal holds the name as the users table has it, ALI, although the command was given
    // "ali".
    EXPECT_EQ(j[3]["user"].toString(), QStringLiteral("ALI"));
    // An added row has no state before, and a deleted one, as in j[5], has none after.
    EXPECT_TRUE(j[3]["before"].isNull());
    EXPECT_EQ(j[3]["after"]["OBS"].toString(), QStringLiteral("oubli"));
    EXPECT_EQ(j[4]["before"]["QUANTITE"].toDouble(), 1.5);
    EXPECT_EQ(j[4]["after"]["QUANTITE"].toDouble(), 2);
    EXPECT_EQ(j[4]["before"]["NAT_OP"].toInt(), 21);
    EXPECT_EQ(j[4]["after"]["NAT_OP"].toInt(), 24);
    EXPECT_EQ(j[5]["before"]["DATE_OP"].toString(), QStringLiteral("2009-04-15"));
    EXPECT_TRUE(j[5]["after"].isNull());
    // Entry 9 is the reopening of March, the month named in the command. Its reason is kept in the
    // state after, while the fingerprint it gives up is in the state before.
    EXPECT_EQ(j[8]["after"]["motif"].toString(), QStringLiteral("facture oubliée"));
    // The journal keeps the fingerprint in lower case, and the printed one is in upper case with
    // dashes. Comparing the first group of four avoids having to remove the dashes.
    EXPECT_EQ(j[8]["before"]["empreinte"].toString().left(4), empreintes[2].left(4).toLower());
    // Never a password nor its hash.
    const QString texte = cli({"journal", chemin, "--json"}).out;
    // The last entry records a change of password, so its rows before and after are where a hash
    // or the new password, "neuf", could show.
    EXPECT_FALSE(texte.contains(QStringLiteral("argon2"))) << texte.toStdString();
    EXPECT_FALSE(texte.contains(QStringLiteral("neuf")));
    // Only January and February stay closed; March takes movements again.
    EXPECT_EQ(ali({"amend", chemin, "1", "--quantity", "1"}).code, 0);
    EXPECT_EQ(cli({"check", chemin}).code, 0);
    // A day's filter.
    EXPECT_EQ(cli({"journal", chemin, "--du", "01/01/2000", "--au", "02/01/2000", "--json"}).out,
              QStringLiteral("[]\n"));
}

TEST_F(RegistreCli, ChangesMadeOutsideTheProgramAreFound) {
    const QString avant = QStringLiteral("2"); // as the fixture wrote it
    // Two changes inside March: a quantity changed from 2 to 2.5, and a head count added for a day
    // that had none. One tests a changed row, the other an added one.
    executer(chemin, QStringLiteral("update stock set quantite=2.5 where num_mvt=1; "
                                    "insert into menu_effect values ('2009-03-16', 1, "
                                    "1, 1, 1, 1)"));
    qtest::CliResult r = cli({"check", chemin});
    EXPECT_EQ(r.code, 7);
    EXPECT_TRUE(r.err.contains(QStringLiteral("closed month 03/2009 was changed outside")))
        << r.err.toStdString();
    // Only the month that was touched may be named; February's data are as they were when it was
    // closed.
    EXPECT_FALSE(r.err.contains(QStringLiteral("02/2009")));
    const QJsonObject o =
        QJsonDocument::fromJson(cli({"check", chemin, "--json"}).out.toUtf8()).object();
    // Two rows were touched but the list has one item, since check reports by month. The rows
    // themselves come from verify, below.
    ASSERT_EQ(o["changed_outside"].toArray().size(), 1);
    EXPECT_TRUE(
        o["changed_outside"][0].toString().startsWith(QStringLiteral("closed month 03/2009")))
        << o["changed_outside"][0].toString().toStdString();
    // The fingerprint given is the right one for the closing, so the 7 comes from the data having
    // changed since. verify then names each differing row as a line of fields joined by bars, with
    // the quantity written to six decimals: 2.5 becomes 2.500000.
    r = cli({"verify", chemin, "03/2009", empreintes[2]});
    EXPECT_EQ(r.code, 7);
    EXPECT_TRUE(r.err.contains(QStringLiteral("changed: mvt 1|1|22|2009-03-15|2.500000")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("added: effectif 2009-03-16|1|1|1|1|1")))
        << r.err.toStdString();
    // Put back as it was, the month gives its fingerprint again.
    executer(chemin, QStringLiteral("update stock set quantite=%1 where num_mvt=1; "
                                    "delete from menu_effect where date_menu="
                                    "'2009-03-16'")
                         .arg(avant));
    EXPECT_EQ(cli({"verify", chemin, "03/2009", empreintes[2]}).code, 0);

    // One journal entry edited, then the last one removed.
    executer(chemin, QStringLiteral("update journal set utilisateur='X' where num=2"));
    r = cli({"check", chemin});
    EXPECT_EQ(r.code, 7);
    EXPECT_TRUE(r.err.contains(QStringLiteral("journal entry 2 was changed")))
        << r.err.toStdString();
    // Putting the name back must satisfy check again, or the next step could not tell the removed
    // entry from this edit.
    executer(chemin, QStringLiteral("update journal set utilisateur='ALI' where num=2"));
    EXPECT_EQ(cli({"check", chemin}).code, 0);
    // Entries 1 and 2 are untouched and still follow each other, so the removal can only be
    // noticed by the end of the journal being missing.
    executer(chemin, QStringLiteral("delete from journal where num=3"));
    r = cli({"check", chemin});
    EXPECT_EQ(r.code, 7);
    EXPECT_TRUE(r.err.contains(QStringLiteral("journal entries after 2 were removed")))
        << r.err.toStdString();
}

// The manual's script, run as a reader of the manual would, gives the fingerprints the program
// printed: the canonical form is documented as the program computes it.
TEST_F(RegistreCli, TheManualsRecipeRecomputesEachFingerprint) {
    // The macro is a string literal, joined by the compiler to the ones around it, and gives the
    // way from the binaries' directory to the one that holds the manual page.
    QFile page(qtest::binDir() + QStringLiteral("/" QORDA_DIST_FROM_BIN "/qorda-cli.1"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly | QIODevice::Text)) << page.fileName().toStdString();
    QStringList script;
    bool dedans = false;
    for (QString l : QString::fromUtf8(page.readAll()).split(u'\n')) {
        // The script stands between two comment lines of the page: the marker ending in "begin"
        // opens it, and another marker closes it. The markers themselves are not part of the
        // script.
        if (l.startsWith(QLatin1String(".\\\" recompute-"))) {
            dedans = l.endsWith(QLatin1String("begin"));
            continue;
        }
        if (dedans) {
            // Undoes the manual page's escapes: a leading \& is only there to protect the line's
            // first character, \- is a dash and \e a backslash. The dash is replaced before the
            // backslash on purpose. In the other order \e- would first become \- and then lose its
            // backslash.
            if (l.startsWith(QLatin1String("\\&"))) {
                l.remove(0, 2);
            }
            script << l.replace(QLatin1String("\\-"), QLatin1String("-"))
                          .replace(QLatin1String("\\e"), QLatin1String("\\"));
        }
    }
    // Keeps the test from going on with an empty or cut script if the markers are not found.
    ASSERT_GT(script.size(), 10);
    QTemporaryDir dir;
    // This local name hides the fixture's: from here on chemin is the script, and this->chemin the
    // year's file.
    const QString chemin = dir.filePath(QStringLiteral("empreinte.sh"));
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(script.join(u'\n').toUtf8() + '\n');
    // Closing writes out what is still buffered; sh reads the file from another process.
    f.close();

    // A text with the characters the form escapes, in March.
    ASSERT_EQ(ali({"reopen", this->chemin, "03/2009", "--reason", "obs"}).code, 0);
    ASSERT_EQ(ali({"amend", this->chemin, "1", "--obs", "a|b\\c"}).code, 0);
    ASSERT_EQ(ali({"close", this->chemin, "03/2009"}).code, 0);
    // Hides the fixture's list as well. These come from the journal, in the stored form that the
    // script prints, and not in the grouped form shown at closing.
    QStringList empreintes;
    for (const QJsonValue& e : journal()) {
        if (e["action"].toString() == QLatin1String("cloture")) {
            empreintes << e["after"]["empreinte"].toString();
        }
    }
    // January, February, March and March again: the reopening has another action name and is not
    // collected.
    ASSERT_EQ(empreintes.size(), 4);
    empreintes.removeAt(2); // March's first closing, reopened
    for (int m = 0; m < 3; ++m) {
        QProcess sh;
        QStringList args{chemin, this->chemin, QStringLiteral("2009-0%1").arg(m + 1)};
        // Each fingerprint also depends on the one of the month before, which the script takes as
        // its last argument. January is the first of the chain and is given none.
        if (m > 0) {
            args << empreintes[m - 1];
        }
        sh.start(QStringLiteral("sh"), args);
        ASSERT_TRUE(sh.waitForFinished(30000));
        EXPECT_EQ(QString::fromUtf8(sh.readAllStandardOutput()).trimmed(), empreintes[m])
            << m + 1 << QString::fromUtf8(sh.readAllStandardError()).toStdString();
    }
}

// The closings and the journal belong to their year: the next year's file starts with neither,
// and its check does not take the emptied months for changed ones.
TEST_F(RegistreCli, ANewYearStartsWithoutTheOldYearsClosings) {
    const QString suivant = home.filePath(QStringLiteral("DOS1_2010.MDB"));
    const qtest::CliResult r = cli({"newyear", chemin, suivant, "2010"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(cli({"check", suivant}).code, 0);
    // The new file has no closing for March 2009, so even the right fingerprint cannot be
    // confirmed there.
    EXPECT_EQ(cli({"verify", suivant, "03/2009", empreintes[2]}).code, 7);
    qtest::CliResult j = cli({"journal", suivant, "--json"});
    const QJsonArray entrees = QJsonDocument::fromJson(j.out.toUtf8()).array();
    // The only entry is the one for the creation of the year itself; the three closings were not
    // copied.
    ASSERT_EQ(entrees.size(), 1) << j.out.toStdString();
    EXPECT_EQ(entrees[0]["action"].toString(), QStringLiteral("nouvelle-annee"));
    // The old year keeps its own.
    EXPECT_EQ(journal().size(), 3);
    EXPECT_EQ(cli({"verify", chemin, "03/2009", empreintes[2]}).code, 0);
}

// The monthly statements (types 14, 15, 16) say on paper whether their month is closed, by whom,
// with which fingerprint, and when it no longer matches.
TEST_F(RegistreCli, StatementsPrintTheClosingAndItsFingerprint) {
    // Prints one statement for the month of the given day and returns the line that tells whether
    // the month is closed.
    const auto mention = [this](int type, const char* jour) {
        const QString pdf = home.filePath(QStringLiteral("etat.pdf"));
        // A failed print does not stop the test, so an older PDF must not be left here to be read
        // in its place.
        QFile::remove(pdf);
        const qtest::CliResult r =
            cli({"print", chemin, QString::number(type), "--journee", jour, "--pdf", pdf});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        const QString texte = qtest::TextePdf(pdf);
        // "non " is optional, so the same pattern finds both wordings, and it runs to the end of
        // the line to include the name and the fingerprint. When nothing matches, the whole text
        // is returned and shows up in the failure message.
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("Mois (non )?clôturé[^\n]*")).match(texte);
        // The Arabic card sets its lines in right-to-left runs: the marks are not printed.
        QString ligne = m.hasMatch() ? m.captured(0) : texte;
        ligne.remove(QRegularExpression(QStringLiteral("[\u200e\u200f\u202a-\u202e]")));
        return ligne.trimmed();
    };
    // The fixture closed the months during this run, so the closing date printed is today's.
    const QString jour = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    for (int type : {14, 15, 16}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(
            mention(type, "15/03/2009"),
            QStringLiteral("Mois clôturé le %1 par ALI — empreinte %2").arg(jour, empreintes[2]));
        EXPECT_EQ(mention(type, "15/04/2009"), QStringLiteral("Mois non clôturé"));
    }
    // Changes a menu of the closed month from outside. No stock movement is touched, which shows
    // that menus count in the fingerprint too. The statement still gives the closing and its
    // author, but no longer the fingerprint.
    executer(chemin,
             QStringLiteral("update menu_menu set menu1='THE' where date_menu='2009-03-15'"));
    EXPECT_EQ(mention(14, "15/03/2009"),
              QStringLiteral("Mois clôturé le %1 par ALI — empreinte non conforme").arg(jour));
}

// The statement's computed figures are kept only in an open month: asked for in a closed one,
// nothing is written, neither the figures nor a PDF that would look like success.
TEST_F(RegistreCli, StatementFiguresAreNotKeptInAClosedMonth) {
    struct Cas {
        const char* jour;
        bool enregistrer;
        int code;
        bool fichierChange;
    };
    // The middle case shows that a closed month can still be printed; it is only keeping the
    // figures that is refused. The last one shows that the same option does write in an open
    // month, so an unchanged file in the first case is not just an option without effect.
    const Cas cas[] = {
        {"15/03/2009", true, 1, false},
        {"15/03/2009", false, 0, false},
        {"15/04/2009", true, 0, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.jour) + (c.enregistrer ? " --enregistrer" : ""));
        const QString pdf = home.filePath(QStringLiteral("etat.pdf"));
        QFile::remove(pdf);
        QStringList args = {"print", chemin, "14", "--journee", c.jour, "--pdf", pdf};
        if (c.enregistrer) {
            args << QStringLiteral("--enregistrer");
        }
        // Taken again for each case, since the last one is meant to change the file.
        const QByteArray avant = sha256(chemin);
        const qtest::CliResult r = cli(args);
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        // The PDF must be there exactly when the command succeeds: a refusal may not leave one
        // behind.
        EXPECT_EQ(QFile::exists(pdf), c.code == 0);
        EXPECT_EQ(sha256(chemin) != avant, c.fichierChange);
        if (c.code == 1) {
            EXPECT_TRUE(r.err.contains(QString::fromUtf8(kRefusMars))) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(
                QStringLiteral("les chiffres de son état mensuel ne peuvent plus être modifiés.")))
                << r.err.toStdString();
        }
    }
    // Figures kept for April, which is open, must not make the closed months look changed.
    EXPECT_EQ(cli({"check", chemin}).code, 0);
}

} // namespace
