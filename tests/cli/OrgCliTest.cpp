// qorda-cli org: the organisation identity set and read back without a window.

#include "TestDirs.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ResultatOrg {
    int code = -1;
    QString out;
    QString err;
};

ResultatOrg org(const QString& home, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QORDA_HOME", home);
    p.setProcessEnvironment(env);
    p.start(qtest::binDir() + "/qorda-cli", QStringList{"org"} + args);
    ResultatOrg r;
    if (!p.waitForStarted(10000) || !p.waitForFinished(60000)) {
        ADD_FAILURE() << "qorda-cli did not run";
        return r;
    }
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace

TEST(OrgCli, SetThenGetKeepsBothLanguages) {
    QTemporaryDir home;
    EXPECT_EQ(org(home.path(), {"set", "etablissement_fr", "LYCEE IBN KHALDOUN"}).code, 0);
    EXPECT_EQ(org(home.path(), {"set", "etablissement_ar", "ثانوية ابن خلدون"}).code, 0);
    EXPECT_EQ(org(home.path(), {"set", "wilaya_fr", "ORAN"}).code, 0);
    EXPECT_EQ(org(home.path(), {"get", "etablissement_ar"}).out,
              QStringLiteral("ثانوية ابن خلدون\n"));
    const ResultatOrg tout = org(home.path(), {"get"});
    EXPECT_TRUE(tout.out.contains("etablissement_fr=LYCEE IBN KHALDOUN\n"))
        << tout.out.toStdString();
    // The line the headers and the main window print.
    EXPECT_TRUE(tout.out.contains("# LYCEE IBN KHALDOUN W. ORAN\n")) << tout.out.toStdString();

    const ResultatOrg inconnue = org(home.path(), {"set", "nom", "X"});
    EXPECT_EQ(inconnue.code, 2);
    EXPECT_TRUE(inconnue.err.contains("unknown key \"nom\"")) << inconnue.err.toStdString();
    EXPECT_EQ(org(home.path(), {"set", "ville"}).code, 2);
}
