// Screenshot driver (not a test): opens each editor of the store on a demo year under a real
// display and captures the screen with ImageMagick's import.
//   ecrans_editeurs DEMO.MDB OUTPUT_FOLDER

#include "UBankRef.h"
#include "UChamps.h"
#include "UControleStock.h"
#include "UDB.h"
#include "UFArticle.h"
#include "UFFacture.h"
#include "UFFournisseur.h"
#include "UFRIB.h"
#include "UFSTOCK3.h"
#include "UListeDenrees.h"
#include "UMouvements.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTableWidget>
#include <QTimer>

#include <functional>

namespace {
// Output folder, set once in main before the first capture and read later by the timers.
QString g_sortie;

// Once the modal window is up: prepare it, capture the screen, close it.
void capturer(const QString& nom, std::function<void(QWidget*)> preparer = {}) {
    // This only starts a timer, so it must be called before the editor is opened: the opening call
    // blocks, and the timer fires inside the event loop of the modal window.
    QTimer::singleShot(800, [nom, preparer] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) {
            qWarning("no modal window for %s", qPrintable(nom));
            return;
        }
        if (preparer) {
            preparer(w);
        }
        // A second delay lets the window repaint with the values just set, since the picture is
        // taken from the screen and not from the widget.
        QTimer::singleShot(700, [w, nom] {
            // execute() waits for import to end, so the dialog is still on the screen while it is
            // captured. The root window is the whole screen.
            QProcess::execute(QStringLiteral("import"),
                              {QStringLiteral("-window"), QStringLiteral("root"),
                               g_sortie + u'/' + nom + QStringLiteral(".png")});
            // Rejecting the dialog ends its modal loop and gives control back to main, which can
            // then queue the next capture.
            if (auto* d = qobject_cast<QDialog*>(w)) {
                d->reject();
            }
        });
    });
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        return 2;
    }
    g_sortie = QString::fromLocal8Bit(argv[2]);
    TBankRef banques(QCoreApplication::applicationDirPath() + QStringLiteral("/cv.keso.bank.ref"),
                     g_sortie + QStringLiteral("/cv.keso.bank.ref"));
    Tfdb module;
    module.Connecter(QString::fromLocal8Bit(argv[1]));
    module.LoadOptions();
    module.CreerListeCategories();
    // One day serves the balances, the movement filter and the search for an article. With gestion
    // at 2009 it is 16/03/2009, the form in which the filter compares date_op.
    const QDate jour(module.gestion, 3, 16);
    module.SetListeDenrees(std::make_unique<TListeDenrees>(nullptr, jour));
    module.SetActif(true);
    module.db_STOCK.SetFilter(QStringLiteral("date_op='") +
                              jour.toString(QStringLiteral("dd/MM/yyyy")) + u'\'');
    module.db_STOCK.SetFiltered(true);

    // The article with the most price levels that holds something.
    int meilleur = 1;
    // Article 1 stays chosen if no article qualifies. The comparison below is strict, so on a tie
    // the first article found is kept.
    std::size_t niveaux = 0;
    for (module.db_ARTICLES.First(); !module.db_ARTICLES.Eof(); module.db_ARTICLES.Next()) {
        int code = 0;
        LireEntier(module.db_ARTICLES, QStringLiteral("CODE_ART"), code);
        TControleStock c(code, jour);
        // The stock at the end of the day is asked only for an article that beats the best so far,
        // as && stops at the first false condition.
        if (c.Lignes().size() > niveaux && StockFinJournee(code).quantite > 0) {
            niveaux = c.Lignes().size();
            meilleur = code;
        }
    }
    // The loop has left the cursor at the end of the articles. The chosen one is made current
    // again, because SaisirMouvement and EditerArticle are given no article code.
    module.db_ARTICLES.Locate(QStringLiteral("CODE_ART"), {meilleur});

    capturer(QStringLiteral("mouvement-sortie"), [](QWidget* w) {
        // More than the first level holds: the banner shows.
        auto* sg2 = w->findChild<QTableWidget*>(QStringLiteral("SG2"));
        // Row 1 holds the first level: its price in column 0 and its quantity in column 4. If that
        // quantity is 40, the exit is typed as 41.00.
        const double premier = sg2->item(1, 4)->text().toDouble();
        const double pu = sg2->item(1, 0)->text().toDouble();
        auto* pu1 = w->findChild<QLineEdit*>(QStringLiteral("DBEPU"));
        auto* q = w->findChild<QLineEdit*>(QStringLiteral("DBE10"));
        pu1->setText(QString::number(pu, 'f', 2));
        // setText() does not emit textEdited, which Qt keeps for typing by the user. It is emitted
        // by hand so that the editor reacts as to a real entry.
        emit pu1->textEdited(pu1->text());
        q->setText(QString::number(premier + 1, 'f', 2));
        emit q->textEdited(q->text());
    });
    SaisirMouvement(true, 22);
    capturer(QStringLiteral("mouvement-insuffisant"), [](QWidget* w) {
        // More than the whole stock: Accepter stays off and the editor says why.
        auto* q = w->findChild<QLineEdit*>(QStringLiteral("DBE10"));
        q->setText(QStringLiteral("999999"));
        emit q->textEdited(q->text());
    });
    SaisirMouvement(true, 22);
    capturer(QStringLiteral("mouvement-entree"));
    SaisirMouvement(true, 10);
    capturer(QStringLiteral("mouvement-date-refusee"), [](QWidget* w) {
        // A delivery date that cannot be read: Accepter off, the reason beside the box.
        auto* d = w->findChild<QLineEdit*>(QStringLiteral("DBE_DATE_BL"));
        d->setText(QStringLiteral("31/02/09"));
        emit d->textEdited(d->text());
    });
    SaisirMouvement(true, 10);
    capturer(QStringLiteral("article"));
    EditerArticle(false);
    capturer(QStringLiteral("article-ajout"));
    EditerArticle(true);
    // Puts the cursor on the first supplier, whose bank fields are also read further down for the
    // "rib" capture.
    module.db_fournisseur.First();
    capturer(QStringLiteral("fournisseur"));
    EditerFournisseur(false);
    capturer(QStringLiteral("fournisseur-date-refusee"), [](QWidget* w) {
        auto* d = w->findChild<QLineEdit*>(QStringLiteral("DBE_daten"));
        d->setText(QStringLiteral("3/2/7"));
        emit d->textEdited(d->text());
    });
    EditerFournisseur(false);
    capturer(QStringLiteral("facture"));
    EditerFacture(true);
    QString rib;
    // The four parts are joined in this order into the single string that EditerRIB takes. part is
    // declared inside the loop, so it starts empty for each field.
    for (const char* c : {"code_banque", "code_agence", "num_compte", "cle_controle"}) {
        QString part;
        LireTexte(module.db_fournisseur, QString::fromLatin1(c), part);
        rib += part;
    }
    capturer(QStringLiteral("rib"));
    EditerRIB(rib, true);
    capturer(QStringLiteral("rib-postal"), [](QWidget* w) {
        auto* b = w->findChild<QLineEdit*>(QStringLiteral("EBanque"));
        // No textEdited is emitted here: the change reaches the editor through what it connects to
        // textChanged alone.
        b->setText(QStringLiteral("000"));
    });
    QString postal = QStringLiteral("00000000000001234567");
    EditerRIB(postal, true);
    capturer(QStringLiteral("rib-agence"));
    QString connue = QStringLiteral("00100101123456789000");
    EditerRIB(connue, true);
    return 0;
}
