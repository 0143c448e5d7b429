// qorda-cli org: the organisation identity set and read back without a window.

#include "CliProcess.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Points the program at the given home directory, so the tests never touch the identity stored for
// the user running them.
qtest::CliResult org(const QString& home, const QStringList& args) {
    qtest::CliOptions c;
    c.environment.insert("QORDA_HOME", home);
    return qtest::runCli(QStringList{"org"} + args, c);
}

} // namespace

TEST(OrgCli, SetThenGetKeepsBothLanguages) {
    // The same home serves the whole test: a value set by one run can only reach the next through
    // what was stored under it.
    QTemporaryDir home;
    EXPECT_EQ(org(home.path(), {"set", "etablissement_fr", "LYCEE IBN KHALDOUN"}).code, 0);
    EXPECT_EQ(org(home.path(), {"set", "etablissement_ar", "ثانوية ابن خلدون"}).code, 0);
    EXPECT_EQ(org(home.path(), {"set", "wilaya_fr", "ORAN"}).code, 0);
    EXPECT_EQ(org(home.path(), {"get", "etablissement_ar"}).out,
              QStringLiteral("ثانوية ابن خلدون\n"));
    // Without a key, get lists key=value lines, plus a "#" line combining the French name and the
    // wilaya.
    const qtest::CliResult tout = org(home.path(), {"get"});
    EXPECT_TRUE(tout.out.contains("etablissement_fr=LYCEE IBN KHALDOUN\n"))
        << tout.out.toStdString();
    // The line the headers and the main window print.
    EXPECT_TRUE(tout.out.contains("# LYCEE IBN KHALDOUN W. ORAN\n")) << tout.out.toStdString();

    const qtest::CliResult inconnue = org(home.path(), {"set", "nom", "X"});
    EXPECT_EQ(inconnue.code, 2);
    EXPECT_TRUE(inconnue.err.contains("unknown key \"nom\"")) << inconnue.err.toStdString();
    // A key without a value is a usage error too.
    EXPECT_EQ(org(home.path(), {"set", "ville"}).code, 2);
}
