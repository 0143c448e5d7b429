/*
 * Tests the dialog services in two ways and then the preparation of forms. With a ScriptedDialogs
 * object alive, questions are answered from its script and their wording can be checked; without
 * one, the real boxes open and a timer acts on them from inside their modal loop. The last tests
 * build small forms and check the accessible names given to their controls and the size they are
 * brought to.
 */
#include "ScriptedDialogs.h"
#include "UCVDialogs.h"
#include "UCVPreparation.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Runs `act` on the next modal widget once it is shown.
void whenModalShown(std::function<void(QWidget*)> act) {
    // A modal call does not return until its box is closed, so the action has to be set up before
    // that call and runs from the box's own event loop. The timer looks every 10 ms until a modal
    // widget is there.
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            // Stopped before acting, so that the action runs once even if it lets events through.
            // The timer is still inside its own slot here, hence deleteLater rather than delete.
            timer->stop();
            timer->deleteLater();
            act(w);
        }
    });
    timer->start();
}

} // namespace

TEST(Dialogs, DeletionQuestionAsAskedAndAnswered) {
    struct Case {
        QMessageBox::StandardButton answer;
        bool confirmed;
    };
    // The scripted object is new in each round, so its record holds one question and its
    // destructor checks that the answer was used.
    for (const Case c : {Case{QMessageBox::Ok, true}, Case{QMessageBox::Cancel, false}}) {
        qtest::ScriptedDialogs dialogs;
        dialogs.answer(c.answer);
        EXPECT_EQ(ConfirmerSuppression("de l'article RIZ"), c.confirmed);
        ASSERT_EQ(dialogs.asked().size(), 1);
        const qtest::Asked& a = dialogs.asked().first();
        EXPECT_EQ(a.kind, qtest::Asked::Message);
        EXPECT_EQ(a.title, "Confirmation");
        // Compared to the letter, with the uneven spaces of the message; the caller's words are
        // placed in the middle.
        EXPECT_EQ(a.text, " Voulez-vous  Confirmer la Suppression de l'article RIZ    ? ");
        EXPECT_EQ(a.buttons, QMessageBox::Ok | QMessageBox::Cancel);
        EXPECT_EQ(a.defaultButton, QMessageBox::Cancel);
    }
}

TEST(Dialogs, ScriptAnswersInputsFilesAndForms) {
    qtest::ScriptedDialogs dialogs;
    // Answers are taken in this order by the five calls below: a text and a cancel for the input
    // boxes, a path and a cancel for the file dialogs, and a function for the form.
    dialogs.answerText(QString("secret"))
        .answerText(std::nullopt)
        .answerText(QString("/tmp/a.mdb"))
        .answerText(std::nullopt)
        .answerForm([](QDialog& form) {
            form.setProperty("filled", true);
            return int(QDialog::Accepted);
        });
    EXPECT_EQ(Dialogs().input(nullptr, {"Mot de passe", "Entrez", "", true}), QString("secret"));
    EXPECT_EQ(Dialogs().input(nullptr, {"Nom", "Entrez", "", false}), std::nullopt);
    EXPECT_EQ(Dialogs().openFile(nullptr, {"Ouvrir", "/tmp", "*.mdb"}), "/tmp/a.mdb");
    // A cancelled file dialog gives an empty path, where a cancelled input box gives no value at
    // all.
    EXPECT_EQ(Dialogs().saveFile(nullptr, {"Enregistrer", "/tmp", "*.pdf"}), "");
    QDialog form;
    form.setObjectName("TFormTest");
    EXPECT_EQ(Dialogs().execForm(form), QDialog::Accepted);
    EXPECT_TRUE(form.property("filled").toBool());
    EXPECT_EQ(dialogs.asked().size(), 5);
    // A form is recorded under its objectName, so a test can tell which one was opened.
    EXPECT_EQ(dialogs.asked().last().text, "TFormTest");
}

TEST(Dialogs, ScopeRestoresThePreviousServices) {
    // Scopes nest: each object installs itself when created and puts back the one before it when
    // destroyed. Addresses are compared to show that it is the very same object.
    DialogServices* outer = &Dialogs();
    {
        qtest::ScriptedDialogs dialogs;
        EXPECT_EQ(&Dialogs(), &dialogs);
        {
            qtest::ScriptedDialogs inner;
            EXPECT_EQ(&Dialogs(), &inner);
        }
        EXPECT_EQ(&Dialogs(), &dialogs);
    }
    EXPECT_EQ(&Dialogs(), outer);
}

// The real boxes: Enter presses the default button, so a deletion is not confirmed by accident.
TEST(Dialogs, RealDeletionBoxDefaultsToCancel) {
    whenModalShown([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Confirmation");
        // Checked apart from the key press, so a failure tells a wrong default button from a key
        // that was not handled.
        EXPECT_EQ(box->standardButton(box->defaultButton()), QMessageBox::Cancel);
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_FALSE(ConfirmerSuppression("du fournisseur"));

    whenModalShown([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        // Clicks Ok directly, since Enter would choose Cancel.
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_TRUE(ConfirmerSuppression("du fournisseur"));
}

TEST(Dialogs, RealInputBoxGivesTextOrNothing) {
    whenModalShown([](QWidget* w) {
        auto* d = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(d, nullptr);
        d->setTextValue("ADMIN");
        d->accept();
    });
    EXPECT_EQ(Dialogs().input(nullptr, {"Utilisateur", "Nom", "", false}), QString("ADMIN"));

    // Escape rejects the box: the "x" passed in the request must not come back as if it had been
    // entered.
    whenModalShown([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(Dialogs().input(nullptr, {"Utilisateur", "Nom", "x", false}), std::nullopt);
}

TEST(Dialogs, RealMessageClosedByEscapeGivesCancel) {
    // This box offers no Cancel, so Escape falls to its No button; ScriptedDialogs follows the
    // same rule when its script fails.
    whenModalShown([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(Demander("Question", "Continuer ?", QMessageBox::Yes | QMessageBox::No),
              QMessageBox::No);
}

// Controls take the name of the label that captions them, wherever the form's layout put it.
TEST(Preparation, ControlsNamedAfterTheirLabels) {
    QDialog d;
    // The dialog owns the widgets through its layouts, so those created with new below are freed
    // together with it.
    auto* principal = new QVBoxLayout(&d);
    auto* grille = new QGridLayout;
    principal->addLayout(grille);
    // The & marks the shortcut letter and the colon ends the caption; neither belongs in the name,
    // which becomes "Quantité".
    grille->addWidget(new QLabel(QStringLiteral("Quanti&té :")), 0, 0);
    auto* quantite = new QLineEdit;
    grille->addWidget(quantite, 0, 1);
    auto* date = new QLineEdit; // after another box in its row: no caption of its own
    grille->addWidget(date, 0, 2);
    auto* formulaire = new QFormLayout;
    principal->addLayout(formulaire);
    auto* ville = new QLineEdit;
    // addRow creates the label itself, so the caption is found through the form layout.
    formulaire->addRow(QStringLiteral("Ville"), ville);
    auto* ligne = new QHBoxLayout;
    principal->addLayout(ligne);
    // The arrow is decoration and is dropped from the name, as the colon is.
    ligne->addWidget(new QLabel(QStringLiteral("Gouter -->")));
    auto* gouter = new QComboBox;
    gouter->setEditable(true);
    gouter->addItem(QStringLiteral("12"));
    ligne->addWidget(gouter);
    auto* lointain = new QLabel(QStringLiteral("Code Fournisseur    :"));
    principal->addWidget(lointain);
    auto* code = new QSpinBox;
    // The button stands between the label and the box, so their places do not link them; the buddy
    // set below does.
    principal->addWidget(new QPushButton(QStringLiteral("&Ok")));
    principal->addWidget(code);
    lointain->setBuddy(code);
    auto* nomme = new QLineEdit;
    // Named before the call: the existing name must stay, although the label "Autre" comes right
    // before the box.
    nomme->setAccessibleName(QStringLiteral("Déjà nommé"));
    ligne->addWidget(new QLabel(QStringLiteral("Autre")));
    ligne->addWidget(nomme);

    NommerControles(&d);
    const std::pair<QWidget*, const char*> attendus[] = {
        {quantite, "Quantité"},     {date, ""},
        {ville, "Ville"},           {gouter, "Gouter"},
        {code, "Code Fournisseur"}, {nomme, "Déjà nommé"},
    };
    // The empty name expected for the date box shows that a caption is not passed on past the box
    // it belongs to.
    for (const auto& [w, nom] : attendus) {
        EXPECT_EQ(w->accessibleName(), QString::fromUtf8(nom)) << nom;
    }
}

// A form sized beyond the screen is brought within it before it shows.
TEST(Preparation, OversizedFormFitsTheScreen) {
    QDialog d;
    auto* l = new QVBoxLayout(&d);
    l->addWidget(new QPushButton(QStringLiteral("Ok")));
    // The available area leaves out task bars and docks, so it can be smaller than the screen
    // itself.
    const QSize ecran = QGuiApplication::primaryScreen()->availableGeometry().size();
    d.resize(ecran.width() + 200, ecran.height() + 300);
    PreparerFormulaire(d);
    EXPECT_LE(d.width(), ecran.width());
    EXPECT_LE(d.height(), ecran.height());
    // A form that already fits keeps its size exactly; the preparation shrinks but does not
    // stretch.
    QDialog petit;
    petit.resize(300, 200);
    PreparerFormulaire(petit);
    EXPECT_EQ(petit.size(), QSize(300, 200));
}
