// Every command that writes, on a disk with no room left: it fails, names the full disk and how
// much room there was, leaves the file it read as it was and leaves nothing of its own behind.

#include "AnciennesBases.h"
#include "CliProcess.h"
#include "FichierTest.h"
#include "TestDirs.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The SHA-256 covers the whole content, so comparing the value taken before a command with the one
// taken after shows a changed byte even when the size is the same.
QByteArray EmpreinteDisque(const QString& chemin) {
    return QCryptographicHash::hash(qtest::fileBytes(chemin), QCryptographicHash::Sha256).toHex();
}

// A small file system of its own, filled up to `libre` bytes.
class DisquePlein : public ::testing::Test {
protected:
    // Mounts a 2 MB tmpfs over the temporary directory, so that a disk can be filled in a moment
    // without using up the machine's own. When the mount is refused, GTEST_SKIP returns from here
    // before `monte` is set.
    void SetUp() override {
        ASSERT_TRUE(montage.isValid());
        point = QFile::encodeName(montage.path());
        if (std::system(
                ("mount -t tmpfs -o size=2M tmpfs " + point + " 2>/dev/null").constData()) != 0) {
            GTEST_SKIP() << "mounting a file system is not permitted here";
        }
        monte = true;
    }
    // Runs even after a skipped SetUp, hence the test on `monte`: nothing is unmounted that was
    // not mounted here. It also runs before `montage` is destroyed, which matters because a
    // directory cannot be removed while a file system is mounted on it.
    void TearDown() override {
        if (monte) {
            std::system(("umount " + point).constData());
        }
    }
    QString Plein(const QString& nom) const { return montage.filePath(nom); }
    // Fills the disk, then frees `libre` bytes.
    void Remplir(qint64 libre) {
        // Unbuffered, so each write meets the disk at once and a lack of room shows in its return
        // value. The loop ends on the first write that is refused or cut short, and pos() then
        // gives the size actually reached. With 1,900,000 bytes written and `libre` at 8192, the
        // file is cut to 1,891,808; with `libre` at 0 it keeps its size. qMax avoids a negative
        // size if less than `libre` was written.
        QFile f(Plein(QStringLiteral("remplissage")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray bloc(4096, 'x');
        while (f.write(bloc) == bloc.size()) {
        }
        const qint64 taille = f.pos();
        f.close();
        ASSERT_TRUE(f.resize(qMax<qint64>(0, taille - libre)));
    }
    // Hidden files are listed too, so that a temporary file with a dotted name counts as something
    // left behind. The filler is taken out because it belongs to the test and not to the command.
    QStringList Contenu() const {
        QStringList l =
            QDir(montage.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        l.removeAll(QStringLiteral("remplissage"));
        return l;
    }

    QTemporaryDir montage;
    QByteArray point;
    bool monte = false;
};

// Everything the commands need is prepared while the disk still has room; the loop then fills it
// anew for each command.
TEST_F(DisquePlein, ChaqueCommandeQuiEcritEchoueSansRienLaisser) {
    // Stays on the ordinary disk. A command that reads `annee` and writes through Plein()
    // therefore meets the lack of room only on its output.
    QTemporaryDir local;
    const QString annee = local.filePath(QStringLiteral("DOS1_2009.MDB"));
    ASSERT_EQ(qtest::runCli({QStringLiteral("demo"), annee, QStringLiteral("--year"),
                             QStringLiteral("2009"), QStringLiteral("--movements"),
                             QStringLiteral("2000")})
                  .code,
              0);
    // Must come before the copy to `surDisque`: the passwd row changes the password of ALI in that
    // copy.
    ExecuterSur(annee, "insert into users values('ALI','','A')");
    const QString ancienne = Plein(QStringLiteral("ANCIEN.MDB"));
    CreerAncienneBase(ancienne, QStringLiteral("QORDA-2009-06-06"));
    const QString surDisque = Plein(QStringLiteral("DOS1_2009.MDB"));
    ASSERT_TRUE(QFile::copy(annee, surDisque));
    // The copy has to be writable by its owner, or a command could fail for lack of permission
    // instead of lack of room.
    QFile::setPermissions(surDisque, QFile::ReadOwner | QFile::WriteOwner);
    const QString jet = qtest::binDir() + QStringLiteral("/" QORDA_JET_DIR "/courante.mdb");
    // A file with a restore point to put back: a first write makes one.
    QTemporaryDir donnees;
    // The same environment serves the print that makes the restore point, the listing of restore
    // points and each command of the table, so they all work with one data folder, itself outside
    // the full disk.
    qtest::CliOptions env;
    env.environment.insert(QStringLiteral("QORDA_HOME"), donnees.path());
    const QString aRestaurer = Plein(QStringLiteral("R.MDB"));
    ASSERT_EQ(qtest::runCli({QStringLiteral("demo"), aRestaurer, QStringLiteral("--year"),
                             QStringLiteral("2009"), QStringLiteral("--movements"),
                             QStringLiteral("100")})
                  .code,
              0);
    ASSERT_EQ(qtest::runCli({QStringLiteral("print"), aRestaurer, QStringLiteral("14"),
                             QStringLiteral("--journee"), QStringLiteral("15/06/2009"),
                             QStringLiteral("--pdf"), local.filePath(QStringLiteral("r.pdf")),
                             QStringLiteral("--enregistrer")},
                            env)
                  .code,
              0);
    const QString points =
        qtest::runCli({QStringLiteral("backups"), aRestaurer, QStringLiteral("--json")}, env).out;
    // Takes what follows the first "id" marker, then cuts at the next quote: from {"id": "abc",
    // ...} it keeps abc. The marker includes the space after the colon, so the result depends on
    // how the JSON is laid out.
    const QString point = points.section(QStringLiteral("\"id\": \""), 1).section(u'"', 0, 0);
    ASSERT_FALSE(point.isEmpty()) << points.toStdString();
    // On the ordinary disk, so that in the row "print 14 --enregistrer" the PDF has room and only
    // the write into `surDisque` lacks it.
    const QString mois = local.filePath(QStringLiteral("mois.pdf"));

    const struct {
        const char* nom;
        QStringList args;
        // Left empty by the demo row, which reads no existing file; the fingerprint checks are
        // then passed over.
        QString lu; // the file the command reads, which must stay as it was
        const char* dit;
        QByteArray entree;
        // Stays 0 unless a row ends with a value. The "print --pdf" row leaves 8192 bytes, two
        // blocks of 4096, so writing can begin and then run out of room partway.
        qint64 libre = 0; // room left on the disk
    } cas[] = {
        {"print --pdf",
         {QStringLiteral("print"), annee, QStringLiteral("5"), QStringLiteral("--journee"),
          QStringLiteral("16/06/2009"), QStringLiteral("--pdf"), Plein(QStringLiteral("j.pdf"))},
         annee,
         "no document was written",
         {},
         8192},
        {"print --out",
         {QStringLiteral("print"), annee, QStringLiteral("6"), QStringLiteral("--jour"),
          QStringLiteral("16/06/2009"), QStringLiteral("--out"), Plein(QStringLiteral("c.xlsx"))},
         annee,
         "no document was written",
         {}},
        {"print 14 --enregistrer",
         {QStringLiteral("print"), surDisque, QStringLiteral("14"), QStringLiteral("--journee"),
          QStringLiteral("15/06/2009"), QStringLiteral("--pdf"), mois,
          QStringLiteral("--enregistrer")},
         surDisque,
         "the month's figures were not kept",
         {}},
        {"newyear",
         {QStringLiteral("newyear"), annee, Plein(QStringLiteral("DOS1_2010.MDB")),
          QStringLiteral("2010")},
         annee,
         "cannot write",
         {}},
        {"demo",
         {QStringLiteral("demo"), Plein(QStringLiteral("DEMO.MDB")), QStringLiteral("--movements"),
          QStringLiteral("2000")},
         {},
         "cannot write",
         {}},
        {"convert", {QStringLiteral("convert"), ancienne}, ancienne, "cannot convert", {}},
        {"passwd",
         {QStringLiteral("passwd"), surDisque, QStringLiteral("ALI")},
         surDisque,
         "password not changed",
         "secret\n"},
        {"import",
         {QStringLiteral("import"), jet, Plein(QStringLiteral("IMPORT.MDB"))},
         jet,
         "",
         {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // Taken anew for each row and before the disk is filled, so a row is compared with the
        // state it started from.
        const QStringList avant = Contenu();
        const QByteArray empreinte = c.lu.isEmpty() ? QByteArray() : EmpreinteDisque(c.lu);
        Remplir(c.libre);
        // A fresh copy of `env` for each row keeps the input meant for passwd from reaching the
        // command after it.
        qtest::CliOptions o = env;
        o.input = c.entree;
        const qtest::CliResult r = qtest::runCli(c.args, o);
        // Removed before the checks, so that the next row starts with room again whatever this one
        // gives.
        QFile::remove(Plein(QStringLiteral("remplissage")));
        EXPECT_NE(r.code, 0) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("the disk is full ("))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.dit))) << r.err.toStdString();
        // A full disk must not be reported as a damaged file, nor as a layout that cannot be
        // converted: either message would send the user after the wrong cause.
        EXPECT_FALSE(r.err.contains(QStringLiteral("damaged"))) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("no conversion applies")))
            << r.err.toStdString();
        // Applies to the one row that writes j.pdf: its output must not speak of pages when no
        // document was written.
        if (c.args.contains(Plein(QStringLiteral("j.pdf")))) {
            EXPECT_FALSE(r.out.contains(QStringLiteral("page"))) << r.out.toStdString();
        }
        if (!c.lu.isEmpty()) {
            EXPECT_EQ(EmpreinteDisque(c.lu), empreinte);
        }
        // Compares names only: a partial output or a leftover temporary file would add one, and a
        // source moved aside would remove one. Content is covered by the fingerprint above.
        EXPECT_EQ(Contenu(), avant);
    }
}

} // namespace
