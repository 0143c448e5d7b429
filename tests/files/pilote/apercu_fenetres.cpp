// Shows one of the file and user windows on a management file, for screenshots:
//   apercu_fenetres FORM FILE   (FORM: prepare, login, users, options, progress, convert)

#include "UCVDIGIT.h"
#include "UCVFichiers.h"
#include "UCVLib.h"
#include "UDB.h"
#include "UFCHECKPWD.h"
#include "UFConvertir.h"
#include "UFOptions.h"
#include "UFPrepareDos.h"
#include "UFProgression.h"
#include "UFUserList.h"
#include "UFrame_titre.h"
#include "UUsers.h"

#include <QApplication>
#include <QFileInfo>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

// Connects the data module to the management file and loads its options before building the window
// named by the first argument, since the login and user windows are filled from that module.
// Exactly two arguments are needed, otherwise it exits with code 2. The window is held by one of
// two owners, w for plain widgets or p for the conversion window, both declared after the module
// and so destroyed before it. The event loop then keeps the window on screen.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2) {
        return 2;
    }
    TCVLib lib{TImprimantesSysteme{}};
    Tfdb module;
    module.Connecter(args[1]);
    module.LoadOptions();
    const QString f = args[0];
    std::unique_ptr<QWidget> w;
    std::unique_ptr<IProgression> p;
    if (f == QLatin1String("prepare")) {
        w = std::make_unique<TFPrepareDos>(QFileInfo(args[1]).absolutePath());
    } else if (f == QLatin1String("login")) {
        const TListeUtilisateurs l = LireUtilisateurs(module);
        w = std::make_unique<TFCHECKPWD>(l.noms, l.motsDePasse);
    } else if (f == QLatin1String("users")) {
        w = std::make_unique<TFUserList>(LireUtilisateurs(module));
    } else if (f == QLatin1String("options")) {
        w = std::make_unique<TFOptions>();
    } else if (f == QLatin1String("progress")) {
        auto* cadre = new QWidget;
        // Ownership passes to w at once; the title and the clock are children of this widget and
        // are deleted with it.
        w.reset(cadre);
        auto* l = new QVBoxLayout(cadre);
        auto* titre = new TFrame_titre(cadre);
        titre->SetTitre(QStringLiteral("Facture N° 12 - SARL EL BARAKA"));
        l->addWidget(titre);
        auto* horloge = new TCVDIGIT(cadre);
        horloge->setImageList(TCVDIGIT::GlyphesParDefaut(32));
        horloge->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
        l->addWidget(horloge);
        cadre->resize(520, 160);
        OuvrirProgression();
        InitProgression(37, QStringLiteral("Ouverture de la base de données… s.v.p patientez"));
        AvancerProgression(10);
    } else if (f == QLatin1String("convert")) {
        // Here p holds the window and w stays empty, so the move and show below are skipped for
        // this form.
        p = FenetreConversion(args[1]);
        p->Init(15, QString());
        p->Avancer(6);
    }
    if (w) {
        w->move(40, 40);
        w->show();
    }
    return app.exec();
}
