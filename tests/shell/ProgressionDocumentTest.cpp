// The progress window of documents: its "Annuler" stops the document; the file operations'
// use of the window has no such button.

#include "UDocument.h"
#include "UFProgression.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

TEST(ProgressionDocument, CancelButtonStopsOnlyDocuments) {
    {
        OuvrirProgression();
        InitProgression(10, QStringLiteral("Chargement"));
        auto* b = FProgression()->findChild<QPushButton*>(QStringLiteral("BAnnuler"));
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->isHidden());
        FermerProgression();
    }
    auto p = ProgressionDocumentFenetre();
    p->Init(37, QStringLiteral("Feuille de consommation"));
    ASSERT_NE(FProgression(), nullptr);
    auto* b = FProgression()->findChild<QPushButton*>(QStringLiteral("BAnnuler"));
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(b->text(), QStringLiteral("Annuler"));
    p->Avancer(10);
    EXPECT_EQ(FProgression()->Position(), 10);
    EXPECT_FALSE(p->Annule());
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_TRUE(p->Annule());
    EXPECT_FALSE(b->isEnabled());

    // Escape stops a document too, and keeps its window until the document ends.
    p.reset();
    p = ProgressionDocumentFenetre();
    p->Init(5, QStringLiteral("Stock du magasin"));
    ASSERT_NE(FProgression(), nullptr);
    EXPECT_FALSE(p->Annule());
    QTest::keyClick(FProgression(), Qt::Key_Escape);
    EXPECT_TRUE(p->Annule());
    EXPECT_TRUE(FProgression()->isVisible());
    p.reset();
    EXPECT_EQ(FProgression(), nullptr);
}

// The preview a document opens at its end comes in front of "Patientez": the progress window
// stays above the window that started the task only, as its dialog.
TEST(ProgressionDocument, StaysAboveItsWindowOnlyNotAboveThePreview) {
    QWidget menu;
    menu.show();
    QApplication::setActiveWindow(&menu);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
    auto p = ProgressionDocumentFenetre();
    p->Init(5, QStringLiteral("Feuille de consommation"));
    ASSERT_NE(FProgression(), nullptr);
    EXPECT_FALSE(FProgression()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    ASSERT_NE(FProgression()->windowHandle(), nullptr);
    EXPECT_EQ(FProgression()->windowHandle()->transientParent(), menu.windowHandle());
    p.reset();
}
