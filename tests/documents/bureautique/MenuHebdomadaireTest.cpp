/*
 * Checks the weekly menu document through its three layouts: Word in Arabic (model 1), Word in
 * French (model 2) and a printed page saved as PDF (model 0). Most tests store or type
 * recognisable texts, run MenuHebdomadaire with a context naming the output, then read the result
 * back cell by cell or as plain text. The recurring point is that rows are filled by position from
 * the first day of the period, while their printed labels start at Sunday. Answers to dialogs must
 * be queued before the call that opens them.
 */
#include "AnneeBureautique.h"
#include "LectureOffice.h"

#include "UCVFichiers.h"
#include "UContextesDocument.h"
#include "UIdentiteOrganisme.h"
#include "UMenuHebdomadaire.h"
#include "bureautique/UDocumentsBureautique.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A week starting on a Monday: the printed rows do not follow the weekdays.
const QDate kLundi(2009, 3, 16);
// Six days after kLundi: the period counts both ends, so the week gives exactly seven menus.
const QDate kDimanche(2009, 3, 22);
const char* const kNoms[7] = {"Lundi",    "Mardi",  "Mercredi", "Jeudi",
                              "Vendredi", "Samedi", "Dimanche"};

// Stored menus of the week with recognisable texts: "PD-Lundi", "DEJ-Lundi", "GOUTER-Lundi",
// "DIN-Lundi", …
void MenusDeLaSemaine(AnneeBureautique& annee) {
    // Clears the week first, both bounds included, so that the seven rows inserted below are the
    // only ones for these dates.
    annee.Sql(QStringLiteral("delete from menu_menu where date_menu>='2009-03-16' and "
                             "date_menu<='2009-03-22'"));
    for (int i = 0; i < 7; ++i) {
        const QString n = QString::fromLatin1(kNoms[i]);
        // Both values go in through one arg() call, "%2" being filled in four places. For i = 3
        // the row is dated 2009-03-19 and holds PD-Jeudi, DEJ-Jeudi, GOUTER-Jeudi and DIN-Jeudi.
        // The texts are pasted into the SQL as they are, so names used here must hold no quote.
        annee.Sql(QStringLiteral("insert into menu_menu (date_menu, menu1, menu2, menu3, menu4) "
                                 "values ('%1', 'PD-%2', 'DEJ-%2', 'GOUTER-%2', 'DIN-%2')")
                      .arg(kLundi.addDays(i).toString(Qt::ISODate), n));
    }
}

// The same week for every test; only the model changes, 1 for Arabic Word, 2 for French Word, 0
// for the printed layout.
TParametresEdition Parametres(int modele) {
    TParametresEdition p;
    p.type = TTypeDocument::MenuHebdomadaire;
    p.modele = modele;
    p.periode_du = kLundi;
    p.periode_au = kDimanche;
    return p;
}

TEST(MenuHebdomadaire, DocumentsWordDesMenusEnregistres) {
    AnneeBureautique annee(2, kLundi);
    MenusDeLaSemaine(annee);
    const TIdentiteOrganisme id = IdentiteOrganisme();

    const QString ar = annee.Fichier(QStringLiteral("menu-ar.docx"));
    // The last argument is false where the stored menus are printed directly, and true in the test
    // where the editor opens first.
    ContexteEssai ctxAr(annee.Liste(), ar, false);
    ASSERT_TRUE(MenuHebdomadaire(Parametres(1), ctxAr));
    GarderDocument(ar);
    // Cells are addressed by table, row and column, counted from 1. Table 1 holds the heading,
    // table 2 the dates and table 3 the menus, whose first row is left for column titles: day i of
    // the week, from 0, is in row i + 2.
    EXPECT_EQ(LireCelluleWord(ar, 1, 1, 1).texte, LigneMinistere(id, kEditionAR));
    EXPECT_EQ(LireCelluleWord(ar, 1, 2, 1).texte, LigneEtablissement(id, kEditionAR));
    EXPECT_EQ(LireCelluleWord(ar, 2, 1, 2).texte, QStringLiteral("16/03/2009"));
    EXPECT_EQ(LireCelluleWord(ar, 2, 1, 4).texte, QStringLiteral("22/03/2009"));
    // Monday's menu in the first row, labelled Sunday.
    EXPECT_EQ(LireCelluleWord(ar, 3, 2, 1).texte, QStringLiteral("1 - الأحد"));
    EXPECT_EQ(LireCelluleWord(ar, 3, 2, 2).texte, QStringLiteral("PD-Lundi"));
    EXPECT_EQ(LireCelluleWord(ar, 3, 2, 3).texte, QStringLiteral("DEJ-Lundi"));
    EXPECT_EQ(LireCelluleWord(ar, 3, 2, 4).texte, QStringLiteral("DIN-Lundi"));
    // Last day of the period: i = 6 gives row 8.
    EXPECT_EQ(LireCelluleWord(ar, 3, 8, 4).texte, QStringLiteral("DIN-Dimanche"));
    EXPECT_TRUE(LireCelluleWord(ar, 3, 2, 2).bidi);

    const QString fr = annee.Fichier(QStringLiteral("menu-fr.docx"));
    ContexteEssai ctxFr(annee.Liste(), fr, false);
    ASSERT_TRUE(MenuHebdomadaire(Parametres(2), ctxFr));
    GarderDocument(fr);
    EXPECT_EQ(LireCelluleWord(fr, 1, 2, 1).texte, LigneMinistere(id, kEditionFR));
    EXPECT_EQ(LireCelluleWord(fr, 1, 5, 1).texte, LigneEtablissement(id, kEditionFR));
    EXPECT_EQ(LireCelluleWord(fr, 1, 1, 1).texte,
              QStringLiteral("REPUBLIQUE ALGERIENNE DEMOCRATIQUE ET POPULAIRE"));
    EXPECT_EQ(LireCelluleWord(fr, 2, 1, 2).texte, QStringLiteral("16/03/2009"));
    EXPECT_EQ(LireCelluleWord(fr, 2, 1, 4).texte, QStringLiteral("22/03/2009"));
    // The French table has its columns in the opposite order to the Arabic one: day in 4,
    // breakfast in 3, lunch in 2, dinner in 1. A change to one template's columns must not be
    // carried over to the other unchanged.
    EXPECT_EQ(LireCelluleWord(fr, 3, 2, 4).texte, QStringLiteral("1 - Dimanche"));
    EXPECT_EQ(LireCelluleWord(fr, 3, 2, 3).texte, QStringLiteral("PD-Lundi"));
    EXPECT_EQ(LireCelluleWord(fr, 3, 2, 2).texte, QStringLiteral("DEJ-Lundi"));
    EXPECT_EQ(LireCelluleWord(fr, 3, 2, 1).texte, QStringLiteral("DIN-Lundi"));
    // A row from the middle of the week, to show that the order holds between the ends: Thursday
    // is i = 3, so row 5.
    EXPECT_EQ(LireCelluleWord(fr, 3, 5, 3).texte, QStringLiteral("PD-Jeudi"));
    EXPECT_FALSE(LireCelluleWord(fr, 3, 2, 3).bidi);
}

// Interactive: the editor of the language comes first and its texts fill the document; when it
// is cancelled nothing is written.
TEST(MenuHebdomadaire, EditeurAvantLeDocumentWord) {
    AnneeBureautique annee(2, kLundi);
    const QString fr = annee.Fichier(QStringLiteral("menu-fr.docx"));
    ContexteEssai ctx(annee.Liste(), fr, true);
    // Queued before the call because the form opens and closes inside MenuHebdomadaire. The
    // callback plays the user, and the result it returns is the one the click has set on the form.
    annee.Dialogues().answerForm([](QDialog& form) {
        // The box of Sunday's breakfast, as the form names it.
        form.findChild<QPlainTextEdit*>(QStringLiteral("M11"))
            ->setPlainText(QStringLiteral("Café au lait\nPain beurre"));
        // Seventh day, third meal: the text must come out in row 8, column 1, the dinner column of
        // the French table. The cast is unchecked and relies on the menu editor being the form
        // opened here.
        static_cast<TFMenuHebdomadaire&>(form)
            .Texte(TFMenuHebdomadaire::Index(7, 3))
            ->setPlainText(QStringLiteral("Soupe"));
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("BOk")), Qt::LeftButton);
        return form.result();
    });
    ASSERT_TRUE(MenuHebdomadaire(Parametres(2), ctx));
    EXPECT_EQ(LireCelluleWord(fr, 3, 2, 3).texte, QStringLiteral("Café au lait\nPain beurre"));
    EXPECT_EQ(LireCelluleWord(fr, 3, 8, 1).texte, QStringLiteral("Soupe"));
    // Nothing was typed for the first day's lunch and this test stores no menus, so the cell stays
    // empty.
    EXPECT_EQ(LireCelluleWord(fr, 3, 2, 2).texte, QString());

    const QString annule = annee.Fichier(QStringLiteral("annule.docx"));
    ContexteEssai ctxAnnule(annee.Liste(), annule, true);
    // The second call opens a second form and needs its own answer, this time a click on cancel.
    annee.Dialogues().answerForm([](QDialog& form) {
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("BAnnuler")), Qt::LeftButton);
        return form.result();
    });
    EXPECT_FALSE(MenuHebdomadaire(Parametres(1), ctxAnnule));
    EXPECT_FALSE(QFileInfo::exists(annule));
}

TEST(MenuHebdomadaire, ModeleWordAbsent) {
    AnneeBureautique annee(2, kLundi);
    QTemporaryDir vide;
    // The program folder is shared state: the old value is kept so that later tests find their
    // templates again.
    const QString ancien = DossierProgramme();
    DefinirDossierProgramme(vide.path());
    annee.Dialogues().answer(QMessageBox::Ok);
    const QString sortie = annee.Fichier(QStringLiteral("m.docx"));
    ContexteEssai ctx(annee.Liste(), sortie, false);
    EXPECT_FALSE(MenuHebdomadaire(Parametres(1), ctx));
    // Restored before the ASSERT below, which leaves the test at once on failure and would skip
    // this line.
    DefinirDossierProgramme(ancien);
    ASSERT_EQ(annee.Dialogues().asked().size(), 1);
    // The message gives the full path that was looked for, and its trailing blanks are part of the
    // expected text.
    EXPECT_EQ(annee.Dialogues().asked()[0].text,
              QStringLiteral("Fichier ") + vide.path() +
                  QStringLiteral("/modeles/menuh.docx inexistant !   "));
    EXPECT_FALSE(QFileInfo::exists(sortie));
}

QString TextePdf(const QString& pdf) {
    QProcess p;
    // "-layout" keeps cells printed side by side on one text line, which the row checks depend on;
    // the final "-" sends the text to standard output. If the tool cannot start, the result is an
    // empty string and the checks for expected texts fail.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The printed layout: seven fixed rows, Monday's menu in the row "1 - Dimanche"; the signature
// labels of the organisation.
TEST(MenuHebdomadaire, MiseEnPageImprimee) {
    // Two organisations, because the signature labels depend on it; each turn builds its own year
    // and menus.
    for (int organisme : {2, 4}) {
        SCOPED_TRACE(organisme);
        AnneeBureautique annee(organisme, kLundi);
        MenusDeLaSemaine(annee);
        const QString pdf = annee.Fichier(QStringLiteral("menu.pdf"));
        TContexteFichier ctx(annee.Liste(), pdf);
        ASSERT_TRUE(MenuHebdomadaire(Parametres(0), ctx)) << ctx.Erreur().toStdString();
        GarderDocument(pdf);
        const QString texte = TextePdf(pdf);
        const QStringList lignes = texte.split(QLatin1Char('\n'));
        // First line holding the word, or an empty string when there is none, so a missing row
        // fails the checks on its contents.
        const auto ligneDe = [&](const QString& mot) {
            for (const QString& l : lignes) {
                if (l.contains(mot)) {
                    return l;
                }
            }
            return QString();
        };
        EXPECT_TRUE(texte.contains(QStringLiteral("MENU HEBDOMADAIRE")));
        EXPECT_TRUE(texte.contains(QStringLiteral("Journée du 16/03/2009 au 22/03/2009")))
            << texte.toStdString();
        const QString dimanche = ligneDe(QStringLiteral("1 - Dimanche"));
        EXPECT_TRUE(dimanche.contains(QStringLiteral("PD-Lundi"))) << texte.toStdString();
        EXPECT_TRUE(dimanche.contains(QStringLiteral("DEJ-Lundi")));
        EXPECT_TRUE(dimanche.contains(QStringLiteral("DIN-Lundi")));
        // The snack is stored in menu3 for every day, yet this layout has no place for it.
        EXPECT_FALSE(texte.contains(QStringLiteral("GOUTER")));
        // The shift at the other end of the week: the seventh row is labelled Saturday and carries
        // Sunday's menu.
        EXPECT_TRUE(ligneDe(QStringLiteral("7 - Samedi")).contains(QStringLiteral("PD-Dimanche")));
        if (organisme == 4) {
            EXPECT_TRUE(texte.contains(QStringLiteral("GERANT")));
            EXPECT_TRUE(texte.contains(QStringLiteral("D.A.F")));
        } else {
            EXPECT_TRUE(texte.contains(QStringLiteral("MEDECIN")));
            EXPECT_FALSE(texte.contains(QStringLiteral("GERANT")));
        }
        EXPECT_TRUE(texte.contains(QStringLiteral(", LE DIRECTEUR")));
    }
}

} // namespace
