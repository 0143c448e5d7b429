/*
 * Drives the preview window, the zoom dialog and the print dialog with clicks and keys, as a user
 * would. ScriptedDialogs holds a queue of answers, used up in the order in which dialogs appear:
 * the preview itself comes first, then the dialogs opened from it. Apercu::Lancer fills that queue
 * and starts the report through LancerEtat; the test's script then runs inside the open window,
 * and closing the window ends the call. Answers must therefore be queued before the launch and in
 * the order of the clicks that use them. LireDemandeImpression and the two dialogs are also tested
 * without the preview.
 */
#include "EchantillonEtat.h"
#include "EtatOutils.h"
#include "ScriptedDialogs.h"
#include "TestDirs.h"
#include "UApercuPages.h"
#include "UFDLGPrint.h"
#include "UFZoom.h"
#include "ULancerEtat.h"
#include "UPagesEtat.h"
#include "UPrevForm.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using qtest::ScriptedDialogs;

// Finds a child by type and object name. A missing child is reported as a test failure but null is
// still returned, since ASSERT macros can't be used in a function that returns a value; callers
// that use the result directly depend on the name being right.
template <class W = QWidget>
W* Enfant(QWidget& parent, const char* nom) {
    W* w = parent.findChild<W*>(QString::fromLatin1(nom));
    EXPECT_NE(w, nullptr) << nom;
    return w;
}

void Cliquer(QWidget& parent, const char* nom) {
    if (auto* b = Enfant<QAbstractButton>(parent, nom)) {
        QTest::mouseClick(b, Qt::LeftButton);
    }
}

// The sample report shown through LancerEtat; `script` drives the opened window.
struct Apercu {
    std::unique_ptr<TSourceTable> source = SourceEchantillon(160, 9);
    TEtat etat;
    Apercu() { ConstruireEchantillon(etat, *source); }

    // Queues the preview's script first and the answers from suite after it, because the preview
    // opens before the dialogs it leads to. The script starts with the window open, the opening
    // zoom effect finished and the zoom at 100 %. Capturing the parameters by reference works
    // because LancerEtat runs the whole exchange before Lancer returns.
    void Lancer(ScriptedDialogs& d, const std::function<void(TPrevForm&)>& script,
                const std::function<void(ScriptedDialogs&)>& suite = {}) {
        d.answerForm([&](QDialog& f) {
            // Casting to a reference throws if another dialog appears in place of the preview, so
            // a wrong order doesn't go unnoticed.
            auto& prev = dynamic_cast<TPrevForm&>(f);
            prev.show();
            EXPECT_TRUE(QTest::qWaitFor([&] { return prev.Ouvert(); }, 10000));
            // The zoom effect of the last page: 110, 105, then 100 %.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return !prev.EffetZoomEnCours() && prev.Zoom() == 100; }, 2000));
            script(prev);
            // Returning a result ends the preview, which lets LancerEtat return to the test.
            return int(QDialog::Rejected);
        });
        if (suite) {
            suite(d);
        }
        LancerEtat(etat);
    }
};

// The page list has one entry per page, so its count is the number of pages shown.
int NombreLignes(TPrevForm& f) {
    return Enfant<QComboBox>(f, "CBPage")->count();
}

TEST(PrevForm, LOuvertureListeLesPagesEtLaFenetreSeFeuillette) {
    Apercu a;
    ScriptedDialogs d;
    a.Lancer(d, [](TPrevForm& f) {
        EXPECT_EQ(f.windowTitle(), "Prévisualisation [STOCK PAR ARTICLE]");
        EXPECT_TRUE(f.windowState() & Qt::WindowMaximized);
        auto* cb = Enfant<QComboBox>(f, "CBPage");
        const int n = cb->count();
        // At least 4 pages keep page 3, reached below with Page Down, distinct from the last page.
        ASSERT_GE(n, 4);
        EXPECT_EQ(cb->itemText(0), "Page:1");
        EXPECT_EQ(cb->itemText(n - 1), QStringLiteral("Page:%1").arg(n));
        EXPECT_EQ(cb->currentIndex(), 0);
        EXPECT_EQ(Enfant<QLabel>(f, "NombrePages")->text(),
                  QStringLiteral(" Nombre de page : %1").arg(n));
        EXPECT_EQ(Enfant<QLabel>(f, "NombrePages")->font().pointSize(), 10);
        EXPECT_TRUE(Enfant<QLabel>(f, "NombrePages")->font().bold());
        // The window still knows the name of its temporary file after deleting it, which is how
        // the test can check that nothing stays on disk.
        EXPECT_FALSE(f.FichierTemporaire().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(f.FichierTemporaire())) << "temporary file removed";
        EXPECT_EQ(f.NumeroPage(), 1);

        Cliquer(f, "BPrecedente");
        EXPECT_EQ(f.NumeroPage(), 1) << "no page before the first";
        Cliquer(f, "BSuivante");
        EXPECT_EQ(f.NumeroPage(), 2);
        EXPECT_EQ(cb->currentIndex(), 1) << "the page list follows";
        QTest::keyClick(f.Apercu(), Qt::Key_PageDown);
        EXPECT_EQ(f.NumeroPage(), 3);
        QTest::keyClick(f.Apercu(), Qt::Key_PageUp);
        EXPECT_EQ(f.NumeroPage(), 2);
        QTest::keyClick(f.Apercu(), Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(f.NumeroPage(), n);
        Cliquer(f, "BSuivante");
        EXPECT_EQ(f.NumeroPage(), n) << "no page after the last";
        // The link between list and page works both ways: the buttons moved the list above, and
        // here the keyboard changes the list and the page must follow.
        cb->setFocus();
        QTest::keyClick(cb, Qt::Key_Home);
        EXPECT_EQ(f.NumeroPage(), 1) << "choosing in the page list shows that page";
        QTest::keyClick(cb, Qt::Key_Down);
        EXPECT_EQ(f.NumeroPage(), 2);
    });
    EXPECT_TRUE(d.scriptDone());
}

TEST(PrevForm, LeZoomResteEntre25Et300) {
    Apercu a;
    ScriptedDialogs d;
    a.Lancer(d, [](TPrevForm& f) {
        QList<int> vus;
        for (int i = 0; i < 9; ++i) {
            Cliquer(f, "BZoomIn");
            vus << f.Zoom();
        }
        // Steps of 25 from 100 reach 300 at the eighth click, and the ninth changes nothing.
        EXPECT_EQ(vus, (QList<int>{125, 150, 175, 200, 225, 250, 275, 300, 300}));
        vus.clear();
        for (int i = 0; i < 12; ++i) {
            Cliquer(f, "BZoomOut");
            vus << f.Zoom();
        }
        // From 300, the tenth click down gives 300 - 250 = 50, the eleventh 25, and the twelfth
        // stays at 25. The call mid(9) keeps these last three values.
        EXPECT_EQ(vus.mid(9), (QList<int>{50, 25, 25}));
        // Small page: centred in the view, the drag shape 2 pixels inside, 6 smaller.
        QWidget* image = f.Apercu()->ImagePage();
        const QSize vue = f.Apercu()->viewport()->size();
        EXPECT_EQ(image->x(), (vue.width() - image->width()) / 2);
        EXPECT_EQ(image->y(), (vue.height() - image->height()) / 2);
        EXPECT_EQ(f.Apercu()->FormeGlisser()->geometry(), image->geometry().adjusted(2, 2, -4, -4));
    });
}

TEST(PrevForm, GlisserLaPageLaFaitDefiler) {
    Apercu a;
    ScriptedDialogs d;
    a.Lancer(d, [](TPrevForm& f) {
        // Four steps of 25 bring the zoom from 100 to 200, where the page is larger than the view
        // and can scroll in both directions.
        for (int i = 0; i < 4; ++i) {
            Cliquer(f, "BZoomIn");
        }
        ASSERT_EQ(f.Zoom(), 200);
        QWidget* forme = f.Apercu()->FormeGlisser();
        QScrollBar* h = f.Apercu()->horizontalScrollBar();
        QScrollBar* v = f.Apercu()->verticalScrollBar();
        // The scroll ranges must leave room for the drag of 40 by 100 pixels, or the bars would
        // stop at their ends and the exact differences below would not hold.
        ASSERT_GT(v->maximum(), 200);
        ASSERT_GT(h->maximum(), 100);
        const int h0 = h->value();
        const int v0 = v->value();
        QTest::mouseMove(forme, QPoint(300, 300));
        QTest::mousePress(forme, Qt::LeftButton, {}, QPoint(300, 300));
        // The pointer goes 40 pixels left and 100 up. The page follows it, so both scroll bars
        // increase by those amounts.
        QTest::mouseMove(forme, QPoint(260, 200));
        QTest::mouseRelease(forme, Qt::LeftButton, {}, QPoint(260, 200));
        EXPECT_EQ(h->value(), h0 + 40);
        EXPECT_EQ(v->value(), v0 + 100);
    });
}

TEST(DialogueZoom, LeZoomCourantEstPreselectionne) {
    // A zoom that has its own button selects that button. For 110 and 150 no button is selected,
    // not even RBPersonnalise.
    const std::pair<int, const char*> cas[] = {{200, "RB200"}, {100, "RB100"}, {75, "RB75"},
                                               {50, "RB50"},   {110, nullptr}, {150, nullptr}};
    for (const auto& [zoom, bouton] : cas) {
        TFZoom f(zoom);
        for (const char* nom : {"RB200", "RB100", "RB75", "RB50", "RBPersonnalise", "RBLargeurPage",
                                "RBPageEntiere"}) {
            EXPECT_EQ(Enfant<QRadioButton>(f, nom)->isChecked(),
                      bouton && qstrcmp(nom, bouton) == 0)
                << zoom << " " << nom;
        }
        EXPECT_FALSE(Enfant<QLineEdit>(f, "EPourcentage")->isEnabled());
    }
}

TEST(DialogueZoom, LeChoixFaitDansLaFenetreChangeLeZoom) {
    // Custom values of 301, 0 and "abc" leave the zoom at 100 although the dialog is accepted: 301
    // is just over the upper limit of 300. Cancelling drops the choice as well.
    const struct {
        const char* bouton;
        const char* pourcentage;
        int accepte;
        int attendu; // -1: fits the page, 0: unchanged
    } cas[] = {{"RBPersonnalise", "150", QDialog::Accepted, 150},
               {"RBPersonnalise", "301", QDialog::Accepted, 0},
               {"RBPersonnalise", "0", QDialog::Accepted, 0},
               {"RBPersonnalise", "abc", QDialog::Accepted, 0},
               {"RB75", "", QDialog::Accepted, 75},
               {"RB200", "", QDialog::Rejected, 0},
               {"RBPageEntiere", "", QDialog::Accepted, -1}};
    for (const auto& c : cas) {
        Apercu a;
        ScriptedDialogs d;
        a.Lancer(
            d,
            [&](TPrevForm& f) {
                // The zoom dialog opens and is answered during this click, so the new zoom can be
                // read on the next line.
                Cliquer(f, "BZoom");
                if (c.attendu > 0) {
                    EXPECT_EQ(f.Zoom(), c.attendu) << c.bouton << " " << c.pourcentage;
                } else if (c.attendu == 0) {
                    EXPECT_EQ(f.Zoom(), 100) << c.bouton << " " << c.pourcentage;
                } else {
                    const QSize vue = f.Apercu()->viewport()->size();
                    const QSize page = f.Apercu()->ImagePage()->size();
                    // The whole page must be visible in height and still fill more than nine
                    // tenths of the view, so a page that is merely small doesn't pass.
                    EXPECT_LE(page.height(), vue.height());
                    EXPECT_GT(page.height(), vue.height() * 9 / 10);
                }
            },
            [&](ScriptedDialogs& s) {
                s.answerForm([&](QDialog& z) {
                    EXPECT_EQ(z.windowTitle(), "Zoom");
                    EXPECT_TRUE(z.windowFlags() & Qt::WindowStaysOnTopHint);
                    QTest::mouseClick(Enfant<QRadioButton>(z, c.bouton), Qt::LeftButton);
                    auto* e = Enfant<QLineEdit>(z, "EPourcentage");
                    // The percentage can be typed only while the custom choice is selected.
                    EXPECT_EQ(e->isEnabled(), qstrcmp(c.bouton, "RBPersonnalise") == 0);
                    if (e->isEnabled()) {
                        e->setFocus();
                        QTest::keyClicks(e, c.pourcentage);
                    }
                    QTest::mouseClick(Enfant<QRadioButton>(z, c.bouton), Qt::LeftButton);
                    // RB100 is selected when the dialog opens, because the preview is at 100 %.
                    // Choosing another button must clear it, even if that button belongs to the
                    // other group.
                    EXPECT_FALSE(Enfant<QRadioButton>(z, "RB100")->isChecked() &&
                                 qstrcmp(c.bouton, "RB100") != 0)
                        << "one choice over both groups";
                    return c.accepte;
                });
            });
    }
}

TEST(DialogueImpression, LesReglesDeLaPlageEtDesCopies) {
    // The first value selects the whole report (0), the current page (1) or a typed range (2). In
    // the call below, 2 is the current page, 5 the number of pages and 7 the number of copies used
    // when the typed one can't be read, as with "zz".
    const struct {
        int choix;
        const char* de;
        const char* a;
        const char* copies;
        std::optional<std::tuple<int, int, int>> attendu;
    } cas[] = {
        {0, "", "", "1", std::tuple{1, 5, 1}},    {1, "", "", "2", std::tuple{2, 2, 2}},
        {2, "3", "99", "3", std::tuple{3, 5, 3}}, {2, "4", "2", "1", std::nullopt},
        {2, "", "4", "1", std::nullopt},          {2, "2", "x", "1", std::nullopt},
        {2, "1", "1", "zz", std::tuple{1, 1, 7}}, {2, "6", "9", "1", std::nullopt},
        {2, "0", "3", "1", std::nullopt},
    };
    for (const auto& c : cas) {
        // A last page past the end is cut: 3 to 99 becomes 3 to 5. An empty or unreadable bound, a
        // reversed range, a start after page 5 or a start of 0 gives no request. The refusal of 0
        // differs from PlageEffective, which raises a start of -3 to 1.
        const auto d = LireDemandeImpression(c.choix, c.de, c.a, c.copies, 2, 5, 7);
        // Must stop the case on a mismatch, because both optionals are dereferenced just below.
        ASSERT_EQ(d.has_value(), c.attendu.has_value()) << c.de << ".." << c.a;
        if (d) {
            EXPECT_EQ(std::tuple(d->premiere, d->derniere, d->copies), *c.attendu);
        }
    }
}

struct Impression {
    // PlageEffective gives {0, 0} for an empty range, so -1 tells "printing was not called" apart
    // from "nothing to print".
    std::pair<int, int> plage{-1, -1};
    int copies = 0;
    int appels = 0;
};

// Prints from the window with the print dialog filled as the user would.
Impression ImprimerDepuisLApercu(const std::function<int(QDialog&)>& remplir, int page = 1) {
    Apercu a;
    ScriptedDialogs d;
    Impression vu;
    a.Lancer(
        d,
        [&](TPrevForm& f) {
            // Takes the place of the real printing, so no printer is needed, and records the range
            // and copies the window has set on the pages. It returns a number of jobs, as Imprimer
            // does.
            f.imprimer = [&](TPagesEtat& pages) {
                vu.plage = pages.PlageEffective();
                vu.copies = pages.copies;
                ++vu.appels;
                return pages.copies;
            };
            // The page asked for must exist: on the last page the button has no effect and this
            // loop would not end.
            while (f.NumeroPage() < page) {
                Cliquer(f, "BSuivante");
            }
            Cliquer(f, "BImprimer");
        },
        [&](ScriptedDialogs& s) { s.answerForm(remplir); });
    return vu;
}

TEST(DialogueImpression, LaFenetreImprimeLaPlageDemandee) {
    const Impression plage = ImprimerDepuisLApercu([](QDialog& f) {
        EXPECT_EQ(f.windowTitle(), "Print");
        EXPECT_TRUE(Enfant<QRadioButton>(f, "RBAll")->isChecked());
        EXPECT_EQ(Enfant<QLineEdit>(f, "EFrom")->text(), "1");
        EXPECT_EQ(Enfant<QLineEdit>(f, "ECopies")->text(), "1");
        auto* de = Enfant<QLineEdit>(f, "EFrom");
        // The field already holds "1", so without the selection the typed 3 would be added to it
        // instead of replacing it.
        de->selectAll();
        QTest::keyClicks(de, "3");
        EXPECT_TRUE(Enfant<QRadioButton>(f, "RBPages")->isChecked()) << "typing selects the range";
        auto* a = Enfant<QLineEdit>(f, "ETo");
        a->selectAll();
        QTest::keyClicks(a, "99");
        auto* copies = Enfant<QLineEdit>(f, "ECopies");
        copies->selectAll();
        QTest::keyClicks(copies, "3");
        QTest::keyClicks(copies, "-"); // not a digit: refused
        EXPECT_EQ(copies->text(), "3");
        Cliquer(f, "BOk");
        return f.result();
    });
    EXPECT_EQ(plage.appels, 1);
    EXPECT_EQ(plage.plage.first, 3);
    // The typed 99 is cut to the last page, whose number depends on how the sample is laid out, so
    // only a lower bound is checked.
    EXPECT_GE(plage.plage.second, 4);
    EXPECT_EQ(plage.copies, 3);

    const Impression rien = ImprimerDepuisLApercu([](QDialog& f) {
        Enfant<QLineEdit>(f, "EFrom")->setText("4");
        Enfant<QLineEdit>(f, "ETo")->setText("2");
        // setText doesn't emit textEdited as typing does, so the test selects the range choice
        // itself.
        Enfant<QRadioButton>(f, "RBPages")->setChecked(true);
        Cliquer(f, "BOk");
        return f.result();
    });
    EXPECT_EQ(rien.appels, 0) << "4 to 2 prints nothing";

    const Impression courante = ImprimerDepuisLApercu(
        [](QDialog& f) {
            QTest::mouseClick(Enfant<QRadioButton>(f, "RBCurrentPage"), Qt::LeftButton);
            Cliquer(f, "BOk");
            return f.result();
        },
        3);
    // The helper first moved the preview to page 3, so "current page" becomes the range 3 to 3.
    EXPECT_EQ(courante.plage, std::pair(3, 3));

    const Impression annule = ImprimerDepuisLApercu([](QDialog& f) {
        Cliquer(f, "BCancel");
        return f.result();
    });
    EXPECT_EQ(annule.appels, 0);
}

TEST(DialogueImpression, LeClavierParcourtLesChampsDansLOrdre) {
    TFDLGPrint f(1, 5);
    f.show();
    QApplication::setActiveWindow(&f);
    // Without an active window QApplication::focusWidget() can be null, and the lines below
    // dereference it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    Enfant<QWidget>(f, "RBAll")->setFocus();
    QStringList ordre{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ordre << QApplication::focusWidget()->objectName();
    }
    // Tab enters the range choices once, at the selected button, and then goes on to the fields;
    // this is why RBCurrentPage and RBPages don't appear in the list.
    EXPECT_EQ(ordre,
              (QStringList{"RBAll", "EFrom", "ETo", "ECopies", "BProperties", "BOk", "BCancel"}));
    // The range choices are reached with the arrow keys, as in any group of choices.
    Enfant<QWidget>(f, "RBAll")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "RBCurrentPage");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "RBPages");
    // The page fields lie over the blanks of the range choice, inside the dialog.
    auto* rb = Enfant<QRadioButton>(f, "RBPages");
    auto* de = Enfant<QLineEdit>(f, "EFrom");
    auto* a = Enfant<QLineEdit>(f, "ETo");
    // The choice's own text has blanks where the two fields lie. The first field must begin after
    // the words "Page(s)  From" and end before the text does, and the second must begin to the
    // right of the first without leaving the dialog.
    EXPECT_GT(de->x(), rb->x() + rb->fontMetrics().horizontalAdvance("Page(s)  From"));
    EXPECT_LT(de->geometry().right(), rb->x() + rb->fontMetrics().horizontalAdvance(rb->text()));
    EXPECT_GT(a->x(), de->geometry().right());
    EXPECT_LE(a->geometry().right(), a->parentWidget()->width());
}

TEST(PrevForm, EnregistrerOuvrirEtExporterEnPdf) {
    QTemporaryDir dir;
    const QString sansExtension = dir.filePath("etat");
    const QString autreExtension = dir.filePath("etat.dat");
    const QString abime = dir.filePath("abime.QRP");
    // Begins like a page file but holds no pages, so the file is found and then refused for its
    // contents.
    qtest::writeFile(abime, "QORDAQRP\x00\x01 pas des pages");
    const QString pdf = dir.filePath("document");
    Apercu a;
    ScriptedDialogs d;
    int pagesAvant = 0;
    a.Lancer(
        d,
        [&](TPrevForm& f) {
            // Kept outside the script so that the exported PDF can be compared with it once the
            // window is closed.
            pagesAvant = NombreLignes(f);
            Cliquer(f, "BEnregistrer");
            EXPECT_TRUE(QFileInfo::exists(sansExtension + ".QRP")) << "\".QRP\" appended";
            EXPECT_FALSE(QFileInfo::exists(sansExtension));
            // The second save gives a name with an extension of its own, which is kept as it is.
            Cliquer(f, "BEnregistrer");
            EXPECT_TRUE(QFileInfo::exists(autreExtension));
            EXPECT_FALSE(QFileInfo::exists(autreExtension + ".QRP"));
            Cliquer(f, "BExporterPdf");
            Cliquer(f, "BOuvrir"); // a file that does not exist: nothing happens
            EXPECT_EQ(NombreLignes(f), pagesAvant);
            Cliquer(f, "BOuvrir"); // a damaged file: a message, an empty page list
            // The window empties its list after a failed load, whereas TPagesEtat::Charger leaves
            // its target unchanged.
            EXPECT_EQ(NombreLignes(f), 0);
            EXPECT_EQ(Enfant<QLabel>(f, "NombrePages")->text(), " Nombre de page : 0");
            Cliquer(f, "BOuvrir"); // the saved file: its pages again
            EXPECT_EQ(NombreLignes(f), pagesAvant);
            // The file stores the report's title, but the window replaces it with the name of the
            // file it opened.
            EXPECT_EQ(f.Apercu()->Pages()->titre, "etat.dat");
        },
        [&](ScriptedDialogs& s) {
            // In order: two saves, the PDF export, the missing file, the damaged file, the OK for
            // its error message, and the saved file again. The missing file brings up no message,
            // so it takes no further answer; an additional dialog would shift the answers that
            // follow.
            s.answerText(sansExtension)
                .answerText(autreExtension)
                .answerText(pdf)
                .answerText(dir.filePath("absent.QRP"))
                .answerText(abime)
                .answer(QMessageBox::Ok)
                .answerText(autreExtension);
        });
    EXPECT_TRUE(d.scriptDone()) << d.transcript().toStdString();
    // Entry 0 is the preview itself. The saves are entries 1 and 2, the export 3, the missing file
    // 4, the damaged one 5, its message 6 and the last opening 7, so eight entries must exist
    // before they are indexed.
    ASSERT_GE(d.asked().size(), 8);
    EXPECT_EQ(d.asked()[1].title, "Enregistrer");
    EXPECT_EQ(d.asked()[1].text, "Fichiers QuickRep (*.QRP);;Tous les Fichiers (*.*)");
    EXPECT_EQ(d.asked()[4].title, "Ouvrir");
    EXPECT_TRUE(d.asked()[6].text.contains("abime.QRP")) << d.asked()[6].text.toStdString();
    EXPECT_TRUE(d.asked()[6].text.contains("ne peut pas être ouvert"));
    // The name was typed without an extension, so the export has added ".pdf".
    EXPECT_EQ(qtest::PagesPdf(pdf + ".pdf"), pagesAvant);
    EXPECT_TRUE(qtest::TextePdf(pdf + ".pdf", 1).contains("STOCK PAR ARTICLE"));
}

} // namespace
