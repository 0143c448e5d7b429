/*
 * Extracts single videos from a package through the Load File dialog and checks the files, the
 * result codes and what the dialog shows. PackageRig writes a fresh package and an empty target
 * folder for each test. ScriptedDialogs takes the place of a user: a test queues an answer for the
 * form before the form is run, and that answer calls exec itself, so it can look at the form or
 * press its buttons.
 */
#include "CDlgExtractFile.h"
#include "CPlaybackCore.h"
#include "CSelfExtractor.h"
#include "PackageBuilder.h"
#include "ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

std::string RandomBytes(int size) {
    // The fixed seed gives the same bytes on each call, so a test can compute the expected content
    // again without keeping a copy.
    std::string bytes(static_cast<std::size_t>(size), '\0');
    QRandomGenerator generator(7);
    for (char& c : bytes) {
        c = static_cast<char>(generator.bounded(256));
    }
    return bytes;
}

// A thumbnail package with three videos: entries 0..2 the videos (the last played first),
// 3..5 their thumbnails, 6 the player.
struct PackageRig {
    PackageRig() {
        pkgtest::PackageContents contents;
        // Entry order matters: the videos are stored in reverse of the play list, so play-list
        // index 0, 1, 2 is entry 2, 1, 0.
        contents.entries = {{"c.avi", "video C"},      {"b.avi", RandomBytes(300000)},
                            {"a.avi", "video A"},      {"c.bmp", "thumb C"},
                            {"b.bmp", "thumb B"},      {"a.bmp", "thumb A"},
                            {"vidoraplayer", "PLAYER"}};
        package = dir.filePath("show.run");
        pkgtest::WritePackage(QFile::encodeName(package).toStdString(), contents);
        folder = dir.filePath("tmp");
        QDir().mkpath(folder);
    }
    QByteArray Read(const QString& name) const {
        QFile file(QDir(folder).filePath(name));
        // The marker tells a file that does not exist from one that is empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
    QString package;
    QString folder;
};

// The answer for a form that should end by itself, with nothing pressed.
int RunForm(QDialog& form) {
    return form.exec();
}

TEST(LoadFileDialog, ExtractsTheEntryOfThePlayListIndex) {
    PackageRig rig;
    qtest::ScriptedDialogs dialogs;
    QString caption;
    QString label;
    dialogs.answerForm([&](QDialog& form) {
        caption = form.windowTitle();
        const int result = form.exec();
        // Read after exec has returned, so this is the text that the finished extraction left
        // behind.
        label = form.findChild<QLabel*>("StaticLoading")->text();
        return result;
    });
    // Play-list index 2 of 3 is entry |3 - 3| = 0.
    EXPECT_EQ(CDlgExtractFile::Extract(LoadFileEntryIndex(3, 2), rig.folder, rig.package, nullptr),
              ExtractOutcome::Extracted);
    EXPECT_EQ(rig.Read("c.avi"), "video C");
    EXPECT_EQ(caption, "Load File");
    EXPECT_EQ(label, "Loading file: c.avi");
    EXPECT_TRUE(dialogs.scriptDone());
}

TEST(LoadFileDialog, PackagesThatCannotBeReadFailWithoutAMessage) {
    PackageRig rig;
    QFile notPackage(rig.dir.filePath("plain.bin"));
    ASSERT_TRUE(notPackage.open(QIODevice::WriteOnly));
    notPackage.write(QByteArray(100, 'z'));
    notPackage.close();
    // In the last row the empty path means the running program, here the test itself; it has no
    // package signature and ends like the plain file.
    const struct {
        const char* name;
        QString path;
        int result;
    } cases[] = {
        {"missing package", rig.dir.filePath("none.run"), EX_NOT_OPENED},
        {"not a package", notPackage.fileName(), EX_BAD_SIGNATURE},
        {"no package path: the player's own file", QString(), EX_BAD_SIGNATURE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qtest::ScriptedDialogs dialogs;
        dialogs.answerForm(RunForm);
        CDlgExtractFile dialog(0, rig.folder, c.path);
        Dialogs().execForm(dialog);
        EXPECT_FALSE(dialog.Succeeded());
        EXPECT_EQ(dialog.Result(), c.result);
        // A message box would be recorded as a second question.
        EXPECT_EQ(dialogs.asked().size(), 1) << "only the form, no message box";
    }
}

TEST(LoadFileDialog, CancelStopsThisExtractionButNotTheNext) {
    PackageRig rig;
    qtest::ScriptedDialogs dialogs;
    int progressSeen = -1;
    dialogs.answerForm([&](QDialog& form) {
        // Pressed while the extraction runs, from its message draining.
        QTimer::singleShot(0, &form, [&form] {
            // The second timer puts the click one turn of the event loop later than the first
            // timer after exec, so that it lands in the running extraction.
            QTimer::singleShot(0, &form,
                               [&form] { form.findChild<QPushButton*>("Cancel")->click(); });
        });
        const int result = form.exec();
        progressSeen = form.findChild<QProgressBar*>("Progress")->value();
        return result;
    });
    // Index 1 of 3 is entry 1, b.avi; its 300000 bytes give the cancel time to arrive before the
    // end.
    CDlgExtractFile cancelled(LoadFileEntryIndex(3, 1), rig.folder, rig.package);
    EXPECT_EQ(Dialogs().execForm(cancelled), QDialog::Rejected);
    EXPECT_EQ(cancelled.Result(), EX_CANCELLED);
    EXPECT_FALSE(cancelled.Succeeded());
    EXPECT_LT(progressSeen, 100);
    EXPECT_LT(rig.Read("b.avi").size(), 300000) << "the partial file is left behind";

    dialogs.answerForm(RunForm);
    // A new form with the same package and folder: the earlier cancel must not carry over, and the
    // partial file must give way to the complete one.
    CDlgExtractFile next(LoadFileEntryIndex(3, 1), rig.folder, rig.package);
    EXPECT_EQ(Dialogs().execForm(next), QDialog::Accepted);
    EXPECT_TRUE(next.Succeeded());
    EXPECT_EQ(rig.Read("b.avi"), QByteArray::fromStdString(RandomBytes(300000)));
}

} // namespace
