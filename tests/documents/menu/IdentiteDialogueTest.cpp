// The organisation identity dialog: typed, saved and read back; the keyboard follows the
// language of the box.

#include "ScriptedDialogs.h"
#include "TestDirs.h"
#include "UCVFichiers.h"
#include "UFIdentiteOrganisme.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// An empty program folder, so that no installation defaults leak in.
class IdentiteDialogueTest : public testing::Test {
protected:
    // The previous program folder is noted before being replaced, because the setting outlives the
    // test and TearDown has to put it back.
    void SetUp() override {
        programme = home.file(QStringLiteral("programme"));
        QDir().mkpath(programme);
        ancien = DossierProgramme();
        DefinirDossierProgramme(programme);
    }
    void TearDown() override { DefinirDossierProgramme(ancien); }

    qtest::ScopedHome home;
    QString programme;
    QString ancien;
};

// Characters are sent as the event's text with no particular key, because QTest's own typing
// helpers work from Latin-1 and could not produce the Arabic names. The first character replaces
// the selected text, so an empty string would leave the box as it was.
void taper(QLineEdit* e, const QString& texte) {
    e->setFocus();
    e->selectAll();
    for (const QChar c : texte) {
        QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace

TEST_F(IdentiteDialogueTest, AcceptedIdentityIsSavedAndCancelledIsNot) {
    struct Cas {
        const char* bouton;
        bool enregistre;
    } cas[] = {{"BAnnuler", false}, {"BAccepter", true}};
    // The cancelled case has to come first: both share one settings folder, and an identity saved
    // earlier would make the check for an empty name fail.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.bouton);
        qtest::ScriptedDialogs dialogues;
        dialogues.answerForm([&c](QDialog& d) {
            d.show();
            taper(d.findChild<QLineEdit*>(QStringLiteral("EEtablissement_fr")),
                  QStringLiteral("Lycée Ibn Khaldoun"));
            taper(d.findChild<QLineEdit*>(QStringLiteral("EEtablissement_ar")),
                  QStringLiteral("ثانوية ابن خلدون"));
            taper(d.findChild<QLineEdit*>(QStringLiteral("EWilaya_fr")), QStringLiteral("Oran"));
            taper(d.findChild<QLineEdit*>(QStringLiteral("EVille")), QStringLiteral("Oran"));
            QTest::mouseClick(d.findChild<QPushButton*>(QString::fromLatin1(c.bouton)),
                              Qt::LeftButton);
            return d.result();
        });
        EXPECT_EQ(EditerIdentiteOrganisme(), c.enregistre);
        EXPECT_TRUE(dialogues.scriptDone());
        // Read back from the settings rather than from the dialog, so the check covers what was
        // really stored.
        const TIdentiteOrganisme id = IdentiteOrganisme();
        if (c.enregistre) {
            // The printed line joins the name and the wilaya typed in two separate boxes.
            EXPECT_EQ(LigneEtablissement(id, kEditionFR),
                      QStringLiteral("Lycée Ibn Khaldoun W. Oran"));
            EXPECT_EQ(id.etablissement[kEditionAR], QStringLiteral("ثانوية ابن خلدون"));
            EXPECT_EQ(id.ville, QStringLiteral("Oran"));
        } else {
            EXPECT_TRUE(id.etablissement[kEditionFR].isEmpty());
        }
    }
}

TEST_F(IdentiteDialogueTest, KeyboardFollowsTheBoxLanguageAndEnterMovesOn) {
    TFIdentiteOrganisme forme;
    QStringList claviers;
    // Takes the place of the real keyboard switch and records the language asked for at each
    // change.
    forme.SetChangerClavier([&claviers](const QString& l) { claviers << l; });
    forme.show();
    QApplication::setActiveWindow(&forme);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&forme));
    auto* fr = forme.findChild<QLineEdit*>(QStringLiteral("EMinistere_fr"));
    auto* ar = forme.findChild<QLineEdit*>(QStringLiteral("EMinistere_ar"));
    EXPECT_EQ(ar->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(fr->layoutDirection(), Qt::LeftToRight);
    fr->setFocus();
    // Drops what opening the form and this focus change recorded, leaving only the three moves
    // below.
    claviers.clear();
    QTest::keyClick(fr, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), ar);
    QTest::keyClick(ar, Qt::Key_Down);
    // Down from the Arabic box goes to the French box of the next pair, and Up returns to the
    // Arabic one.
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("EDirection_fr"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), ar);
    // One request per move, in order: Enter to the Arabic box, Down to a French one, Up to the
    // Arabic one again.
    EXPECT_EQ(claviers, (QStringList{"AR", "FR", "AR"}));
}
