// Opening a file of the earlier Access-based program: the conversion is offered, runs under
// the "Convertir" window, and the converted file opens; declining, cancelling or a damaged
// file leave everything as it was.

#include "Environnement.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Reads a sample Access file whole. QORDA_JET_DIR has to be a string literal, since it is joined
// to its neighbours when compiled.
QByteArray Jet(const char* nom) {
    return qtest::fileBytes(qtest::binDir() + QStringLiteral("/" QORDA_JET_DIR "/") +
                            QString::fromLatin1(nom));
}

// Names in a folder, sorted and with hidden entries included, so that comparing with an exact list
// also reveals a leftover working file or backup.
QStringList Contenu(const QString& dossier) {
    return QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                   QDir::Name);
}

// Connects without the login step: the callback accepts whoever is there, and the manager is built
// anew afterwards so that it starts with services already holding it.
class OuvertureAccess : public EnvironnementFichiers {
protected:
    OuvertureAccess() {
        // The login is another test's subject.
        services.IdentifierUtilisateur = [](Tfdb&) { return true; };
        gestion = std::make_unique<TGestionFichiers>(module, services, &fenetre);
    }
};

// Watches the "Convertir" window while the conversion runs; clicks "Annuler" when asked.
struct Temoin {
    // Must be created before the connection is started, since that call returns only when the
    // conversion is over. The timer then fires from the events handled during the conversion.
    explicit Temoin(bool annuler) {
        QObject::connect(&minuterie, &QTimer::timeout, [this, annuler] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() == QLatin1String("FConvertir") && w->isVisible()) {
                    const auto* t = w->findChild<QLabel*>(QStringLiteral("LTable"));
                    // An empty text is noted when the label is missing, so a visible window always
                    // leaves a trace in the list.
                    textes << (t ? t->text() : QString());
                    auto* b = w->findChild<QPushButton*>(QStringLiteral("BAnnuler"));
                    if (annuler && b && b->isVisible()) {
                        QTest::mouseClick(b, Qt::LeftButton);
                    }
                }
            }
        });
        // An interval of 0 fires whenever the event loop has nothing else waiting, which gives the
        // best chance of seeing short-lived texts.
        minuterie.start(0);
    }
    // The connection captures this and ends when the timer is destroyed, so it cannot outlive the
    // object.
    QTimer minuterie;
    QStringList textes;
};

} // namespace

TEST_F(OuvertureAccess, AccessFileIsConvertedUnderTheWindowThenOpened) {
    QTemporaryDir dir;
    const QString chemin = dir.filePath(QStringLiteral("DOS1_2008.MDB"));
    const QByteArray jet = Jet("v20090606.mdb");
    qtest::writeFile(chemin, jet);
    qtest::ScriptedDialogs d;
    d.answer(QMessageBox::Ok);
    Temoin temoin(false);
    gestion->ProchainFichier = chemin;
    ASSERT_TRUE(gestion->Action_connectExecute()) << d.transcript().toStdString();
    ASSERT_EQ(d.asked().size(), 1);
    EXPECT_EQ(d.asked()[0].title, QStringLiteral("Convertir"));
    // The question says what was found in the file.
    EXPECT_TRUE(d.asked()[0].text.contains(
        QStringLiteral("fichier Access du programme précédent (Jet 4 (Access 2000-2003), "
                       "structure QORDA-2009-06-06, gestion 2008)")))
        << d.asked()[0].text.toStdString();
    EXPECT_TRUE(module.Connecte());
    EXPECT_EQ(module.organisme, 2);
    EXPECT_EQ(module.gestion, 2008);
    EXPECT_EQ(fenetre.chemin, chemin);
    EXPECT_EQ(qtest::fileBytes(chemin + QStringLiteral(".bak.1")), jet);
    EXPECT_EQ(Contenu(dir.path()), (QStringList{QStringLiteral("DOS1_2008.MDB"),
                                                QStringLiteral("DOS1_2008.MDB.bak.1")}));
    EXPECT_TRUE(temoin.textes.contains(QStringLiteral("Lecture de la table stock ...")))
        << temoin.textes.join(u'|').toStdString();
}

// Declining or cancelling leaves the file as it was; a file the conversion cannot take is told
// for what it is at once, in one box, without a question first.
TEST_F(OuvertureAccess, DecliningCancellingOrAFileItCannotTakeLeaveItAsItWas) {
    QByteArray ace = Jet("courante.mdb");
    ace[0x14] = 0x02; // the version byte of an Access 2007 file
    struct Cas {
        const char* nom;
        QMessageBox::StandardButton reponse;
        bool annuler;
        QByteArray octets;
        const char* refus; // the one box shown instead of the question, if any
    };
    const Cas cas[] = {
        {"declined", QMessageBox::Cancel, false, Jet("courante.mdb"), nullptr},
        {"cancelled while reading", QMessageBox::Ok, true, Jet("courante.mdb"), nullptr},
        {"damaged", QMessageBox::Ok, false, Jet("courante.mdb").left(3000),
         "est un fichier Access endommagé, tronqué ou chiffré"},
        {"other application", QMessageBox::Ok, false, Jet("autre.mdb"),
         "est un fichier Access d'une autre application"},
        {"newer format", QMessageBox::Ok, false, ace, "d'un format plus récent (Access 2007"},
        {"no layout version", QMessageBox::Ok, false, Jet("access/delColTestV2000.mdb"),
         "pas de version de structure"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        QTemporaryDir dir;
        const QString chemin = dir.filePath(QStringLiteral("DOS1_2009.MDB"));
        qtest::writeFile(chemin, c.octets);
        qtest::ScriptedDialogs d;
        d.answer(c.reponse);
        Temoin temoin(c.annuler);
        gestion->ProchainFichier = chemin;
        EXPECT_FALSE(gestion->Action_connectExecute());
        EXPECT_FALSE(module.Connecte());
        EXPECT_TRUE(d.scriptDone()) << d.transcript().toStdString();
        ASSERT_EQ(d.asked().size(), 1) << d.transcript().toStdString();
        if (c.refus) {
            EXPECT_EQ(d.asked()[0].icon, QMessageBox::Critical);
            EXPECT_TRUE(d.asked()[0].text.contains(QString::fromUtf8(c.refus)))
                << d.asked()[0].text.toStdString();
            EXPECT_FALSE(d.asked()[0].text.contains(QStringLiteral("Convertir maintenant")));
        } else {
            EXPECT_TRUE(d.asked()[0].text.contains(QStringLiteral("Convertir maintenant")));
        }
        EXPECT_EQ(qtest::fileBytes(chemin), c.octets);
        EXPECT_EQ(Contenu(dir.path()), QStringList{QStringLiteral("DOS1_2009.MDB")});
    }
}
