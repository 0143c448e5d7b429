// A save the file refuses (another program writing, a closed month) leaves the editor open with
// what was typed and the French cause; once the cause is gone the same OK stores it.

#include "FichierGestion.h"
#include "Saisie.h"
#include "TestDirs.h"
#include "UClotureMois.h"
#include "UFArticle.h"
#include "UFEffectifs.h"
#include "UFFacture.h"
#include "UFFournisseur.h"
#include "UFMenuRepas.h"
#include "UFOptions.h"
#include "UFPersonne.h"
#include "UGrilleEffectifs.h"
#include "mensuels/UFEtat_mensuel.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace qtest;

namespace {

// Another program's write transaction on the file, for as long as it is held.
class AutreEcrivain {
public:
    // Opens a second connection to the same file. "begin immediate" takes SQLite's write lock at
    // once, although nothing is written; a plain "begin" would take no lock before its first
    // statement, and the editor's save would go through.
    explicit AutreEcrivain(const QString& chemin) {
        EXPECT_EQ(sqlite3_open(chemin.toUtf8().constData(), &m_db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(m_db, "begin immediate", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~AutreEcrivain() { Liberer(); }
    // Ends the transaction and closes the connection. Setting m_db to null makes a second call do
    // nothing, so a test can release the lock early and still let the destructor run.
    void Liberer() {
        if (m_db) {
            sqlite3_exec(m_db, "rollback", nullptr, nullptr, nullptr);
            sqlite3_close(m_db);
            m_db = nullptr;
        }
    }

private:
    sqlite3* m_db = nullptr;
};

// Replaces the text through key events, as a user would: select all, Delete, then the new
// characters. An empty text only clears the box.
void Ecrire(QPlainTextEdit* e, const QString& texte) {
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, texte);
}

// One editor and how to drive it: open it with `editer`, fill it with `saisir`, press the button
// named `ok`. `requete` is run during the refusal, when it must not give `stocke`, and again after
// the accepted save, when it must.
struct Cas {
    const char* nom;
    // May be null when the editor needs no rows of its own; the first test checks before calling
    // it.
    std::function<void(FichierGestion&)> preparer;
    std::function<bool()> editer;
    const char* ok;
    // Types into the editor; returns what a box now shows, checked again after the refusal.
    std::function<void(QDialog&)> saisir;
    // Reads one box back as text, to compare with `attenduAffiche` once the save has been refused.
    std::function<QString(QDialog&)> affiche;
    QString attenduAffiche;
    const char* requete;
    QString stocke;
};

// The list is built once and returned by reference, so a reference to an element stays valid
// between calls. The monthly statement must stay last: the closed month test fetches it with
// last().
const QList<Cas>& Editeurs() {
    static const QList<Cas> cas = {
        {"supplier", nullptr, [] { return EditerFournisseur(true); }, "BOk",
         [](QDialog& d) {
             taper(enfant<QLineEdit>(d, "DBE_nom_prenom"), QStringLiteral("SARL BLE"));
             taper(enfant<QLineEdit>(d, "DBE_tel"), QStringLiteral("021 00 00 01"));
         },
         [](QDialog& d) { return enfant<QLineEdit>(d, "DBE_tel")->text(); },
         QStringLiteral("021 00 00 01"), "select nom_prenom||'/'||tel from fournisseur",
         QStringLiteral("SARL BLE/021 00 00 01")},
        {"invoice",
         [](FichierGestion& f) {
             // The supplier is inserted by SQL, behind the dataset's back, hence the Refresh
             // before Locate. Code 7 becomes the current supplier, and the case's query looks for
             // the new invoice under that same code.
             f.sql(
                 QStringLiteral("insert into fournisseur (code_four, nom_prenom) values (7, 'A')"));
             Tfdb& m = f.module();
             m.db_fournisseur.Refresh();
             ASSERT_TRUE(m.db_fournisseur.Locate(QStringLiteral("code_four"), {7}));
         },
         [] { return EditerFacture(true); }, "BOk",
         [](QDialog& d) {
             taper(enfant<QLineEdit>(d, "DBE_NUM_FACTURE"), QStringLiteral("3"));
             // A short date on purpose: the day comes first and the year has two digits, and the
             // file must hold 2009-03-05.
             taper(enfant<QLineEdit>(d, "DBE_DATE_FACTURE"), QStringLiteral("5/3/09"));
             taper(enfant<QLineEdit>(d, "DBE_PERIODE_DU"), QStringLiteral("01/03/2009"));
             taper(enfant<QLineEdit>(d, "DBE_PERIODE_AU"), QStringLiteral("04/03/2009"));
             taper(enfant<QLineEdit>(d, "DBE_OBS"), QStringLiteral("MARS"));
         },
         [](QDialog& d) { return enfant<QLineEdit>(d, "DBE_OBS")->text(); }, QStringLiteral("MARS"),
         "select num_facture||'/'||date_facture||'/'||obs from factures where code_four=7",
         QStringLiteral("3/2009-03-05/MARS")},
        {"article", nullptr, [] { return EditerArticle(true); }, "BOk",
         [](QDialog& d) {
             taper(enfant<QLineEdit>(d, "DBE_CODE_ART"), QStringLiteral("41"));
             taper(enfant<QLineEdit>(d, "DBE_DESIGNATION"), QStringLiteral("RIZ"));
             // The price comes back from the file as a number, so "78.50" typed here is expected
             // as "78.5" in the query's result.
             taper(enfant<QLineEdit>(d, "DBE_PU"), QStringLiteral("78.50"));
             taper(enfant<QLineEdit>(d, "DBE_QT31DEC"), QStringLiteral("2"));
             taper(enfant<QLineEdit>(d, "DBE_PU31DEC"), QStringLiteral("70"));
         },
         [](QDialog& d) { return enfant<QLineEdit>(d, "DBE_DESIGNATION")->text(); },
         QStringLiteral("RIZ"), "select designation||'/'||pu from articles where code_art=41",
         QStringLiteral("RIZ/78.5")},
        {"hospitalised person", nullptr, [] { return EditerPersonne(true); }, "BOk",
         [](QDialog& d) { taper(enfant<QLineEdit>(d, "DBENom"), QStringLiteral("DUPONT")); },
         [](QDialog& d) { return enfant<QLineEdit>(d, "DBENom")->text(); },
         QStringLiteral("DUPONT"), "select nom from menu_liste", QStringLiteral("DUPONT")},
        {"options", [](FichierGestion& f) { f.sql(QStringLiteral("update options set regime=1")); },
         [] { return EditerOptions(); }, "BAccepter",
         [](QDialog& d) { enfant<QRadioButton>(d, "RBInternat")->click(); },
         [](QDialog& d) {
             // An unchecked button gives an empty text, which differs from "internat" and fails
             // the comparison. The regime was set to 1 beforehand, so the stored 2 can only come
             // from this click.
             return enfant<QRadioButton>(d, "RBInternat")->isChecked() ? QStringLiteral("internat")
                                                                       : QString();
         },
         QStringLiteral("internat"), "select regime from options", QStringLiteral("2")},
        {"meal menu", nullptr, [] { return EditerMenuRepas(2); }, "BOk",
         [](QDialog& d) {
             Ecrire(enfant<QPlainTextEdit>(d, "DBMemo1"), QStringLiteral("COUSCOUS"));
         },
         [](QDialog& d) { return enfant<QPlainTextEdit>(d, "DBMemo1")->toPlainText(); },
         QStringLiteral("COUSCOUS"), "select menu2 from menu_menu", QStringLiteral("COUSCOUS")},
        {"headcounts and menus", nullptr, [] { return EditerEffectifs(); }, "BOk",
         [](QDialog& d) { Ecrire(enfant<QPlainTextEdit>(d, "DBMemo2"), QStringLiteral("TAJINE")); },
         [](QDialog& d) { return enfant<QPlainTextEdit>(d, "DBMemo2")->toPlainText(); },
         QStringLiteral("TAJINE"), "select menu2 from menu_menu", QStringLiteral("TAJINE")},
        {"headcount grid", nullptr, [] { return EditerEffectifs(); }, "BOk",
         [](QDialog& d) {
             auto* g = enfant<TGrilleEffectifs>(d, "SG1");
             g->setFocus();
             g->setCurrentCell(0, 2);
             // The focused widget is looked up again for each character, because the first key can
             // open a cell editor that takes the focus from the grid. Return then ends the entry
             // in whichever widget has the focus.
             for (const QChar c : QStringLiteral("120")) {
                 QTest::keyClicks(QApplication::focusWidget(), QString(c));
             }
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
             QCoreApplication::processEvents();
         },
         [](QDialog& d) {
             // A cell never filled has no item, so null reads as an empty text.
             const QTableWidgetItem* i = enfant<TGrilleEffectifs>(d, "SG1")->item(0, 2);
             return i ? i->text() : QString();
         },
         QStringLiteral("120"), "select m2 from menu_effect where code_categ=1",
         QStringLiteral("120")},
        {"monthly statement",
         [](FichierGestion& f) {
             // The row for March exists with zeros before the editor opens, so the query gives 0
             // until the typed 1000 is stored.
             f.sql(QStringLiteral("insert into etat_mensuel values (3, 0, 0, 0, 0, 0, 0, 0, 0)"));
         },
         [] { return SaisirEtatMensuel(3); }, "BOk",
         [](QDialog& d) { taper(enfant<QLineEdit>(d, "DBE_dep_mois"), QStringLiteral("1000")); },
         [](QDialog& d) { return enfant<QLineEdit>(d, "DBE_dep_mois")->text(); },
         QStringLiteral("1000"), "select dep_mois from etat_mensuel where mois=3",
         QStringLiteral("1000")},
    };
    return cas;
}

// Drives one editor: typed, refused while `bloquer` holds, stored once `liberer` ran.
void Verifier(FichierGestion& f, const Cas& c, const std::function<void()>& bloquer,
              const std::function<void()>& liberer, const QString& cause) {
    // Becomes true only after the checks of the refusal. An ASSERT that fails inside the lambda
    // leaves only the lambda, so the flag is tested again at the end.
    bool refuse = false;
    // The script is queued before the editor is opened below, since `editer` returns only when the
    // form has closed.
    f.dialogues().answerForm([&](QDialog& d) {
        return piloter(d, [&](QDialog& d) {
            c.saisir(d);
            auto* ok = enfant<QPushButton>(d, c.ok);
            ASSERT_TRUE(ok->isEnabled());
            // The obstacle comes after the typing, so the editor opens and fills normally and only
            // the save meets it.
            bloquer();
            // The answer to the message must be waiting before the click, because the click itself
            // brings up the message.
            f.dialogues().answer(QMessageBox::Ok);
            ok->click();
            ASSERT_TRUE(d.isVisible());
            ASSERT_FALSE(f.dialogues().asked().isEmpty());
            const Asked& dit = f.dialogues().asked().last();
            EXPECT_EQ(dit.kind, Asked::Message);
            EXPECT_TRUE(dit.text.contains(cause)) << dit.text.toStdString();
            EXPECT_EQ(c.affiche(d), c.attenduAffiche);
            // Reading still works here: SQLite's write lock held by another connection does not
            // stop readers. The value must not be the new one yet.
            EXPECT_NE(f.valeur(QString::fromLatin1(c.requete)), c.stocke);
            refuse = true;
            liberer();
            // The same button on the same open form, with nothing typed again: what was kept in
            // the boxes is what gets stored.
            ok->click();
            EXPECT_FALSE(d.isVisible());
        });
    });
    // A true result means the editor was accepted, by its second OK.
    EXPECT_TRUE(c.editer());
    EXPECT_TRUE(refuse);
    EXPECT_TRUE(f.dialogues().scriptDone()) << f.dialogues().transcript().toStdString();
    EXPECT_EQ(f.valeur(QString::fromLatin1(c.requete)), c.stocke);
}

TEST(EnregistrementRefuse, AnotherProgramWritingKeepsEveryEditorOpenWithItsText) {
    for (const Cas& c : Editeurs()) {
        SCOPED_TRACE(c.nom);
        ScopedHome home;
        FichierGestion f;
        // The lock is met at once rather than after the usual wait.
        sqlite3_busy_timeout(f.module().Database1.Handle(), 20);
        if (c.preparer) {
            c.preparer(f);
        }
        // Declared outside the call because both lambdas use it: the first creates the lock, the
        // second releases it. If the script stops before the release, the destructor still frees
        // the file at the end of this turn, before `f` is destroyed.
        std::unique_ptr<AutreEcrivain> autre;
        Verifier(
            f, c, [&] { autre = std::make_unique<AutreEcrivain>(f.chemin()); },
            [&] { autre->Liberer(); }, QStringLiteral("utilisé par un autre programme"));
    }
}

TEST(EnregistrementRefuse, AClosedMonthsStatementStaysOpenUntilTheMonthIsReopened) {
    ScopedHome home;
    FichierGestion f;
    const Cas& c = Editeurs().last();
    // Called without the null check, as this case has a `preparer`.
    c.preparer(f);
    Tfdb& m = f.module();
    Verifier(
        f, c,
        [&] {
            // The months are closed through the editor's own module while the form is open, so
            // this refusal comes from the closing and not from a lock. January to March are
            // closed, but reopening March, the statement's month, is enough for the second OK to
            // succeed.
            CloturerMois(m, 2009, 1);
            CloturerMois(m, 2009, 2);
            CloturerMois(m, 2009, 3);
        },
        [&] { RouvrirMois(m, 2009, 3, QStringLiteral("Budget corrigé")); },
        QStringLiteral("clôturé"));
}

} // namespace
