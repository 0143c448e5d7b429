/*
 * Tests the main window inside the test process, then the real executable as a child process. The
 * in-process tests create the home, the library and the window in that order, so destruction runs
 * in reverse and the window goes while the library still exists.
 */
#include "TestDirs.h"
#include "UCVLib.h"
#include "UCVProfile.h"
#include "UCVReglages.h"
#include "UFQorda.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A fixed list keeps the tests independent of the machine's printers.
TImprimantesSysteme DeuxImprimantes() {
    TImprimantesSysteme s;
    s.imprimantes = {{"Alpha", "", ""}, {"Beta", "", ""}};
    s.defaut = "Alpha";
    return s;
}

TEST(Qorda, EmptyWindowWithItsCaption) {
    qtest::ScopedHome home;
    TCVLib lib(DeuxImprimantes());
    TFQorda fenetre;
    fenetre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
    EXPECT_EQ(fenetre.windowTitle(), "FEUILLE DE CONSOMMATION JOURNALIERE VERSION 1.00");
    EXPECT_EQ(fenetre.objectName(), "FQorda");
}

TEST(Qorda, ClosingSavesPrinterChoiceAndProfile) {
    qtest::ScopedHome home;
    TCVLib lib(DeuxImprimantes());
    TFQorda fenetre;
    fenetre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
    Profile().Ecrire("LAST_USERNAME", "ALI");
    // Index 1 is Beta; it is read back below as 2, one more than the index.
    ListeImprimantes().DefinirCourante(1);

    EXPECT_TRUE(fenetre.close());
    // Saved by the close itself, while the library is still running.
    EXPECT_EQ(LirePositionImprimante(), 2);
    QFile profil(home.file("Profile.txt"));
    // Opened without text translation, so the \r\n ending is compared byte for byte.
    ASSERT_TRUE(profil.open(QIODevice::ReadOnly));
    EXPECT_EQ(profil.readAll(), "LAST_USERNAME=ALI\r\n");
}

TEST(Qorda, ProgramStartsAndKeepsRunning) {
    qtest::ScopedHome home;
    QProcess qorda;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QORDA_HOME", home.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    qorda.setProcessEnvironment(env);
    // Puts error output into readAll(), which the failure message prints.
    qorda.setProcessChannelMode(QProcess::MergedChannels);
    qorda.start(qtest::binDir() + "/Qorda", {});
    ASSERT_TRUE(qorda.waitForStarted(10000)) << qorda.errorString().toStdString();
    // Still up after a while: start-up went through without a crash or an early exit.
    EXPECT_FALSE(qorda.waitForFinished(1500)) << qorda.readAll().toStdString();
    // The child is expected to be running still, so it is killed and then waited for before its
    // QProcess is destroyed.
    qorda.kill();
    qorda.waitForFinished(5000);
}

} // namespace
