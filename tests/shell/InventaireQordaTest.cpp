// The count and the foodstuffs to watch in the main window: the menu entries and the figure of
// the status bar, which follows the sheet's day and the movements typed.

#include "FenetreQorda.h"
#include "UOperationsGestion.h"

#include <QDialog>

#include <gtest/gtest.h>

using qtest::FenetreQorda;

namespace {

QString figure(FenetreQorda& q) {
    auto* l = q.w<QLabel>("LDenreesSurveiller");
    return l && l->isVisibleTo(&q.fenetre()) ? l->accessibleName() : QStringLiteral("(caché)");
}

TEST(InventaireQorda, TheFigureFollowsTheDayAndTheEntriesDates) {
    FenetreQorda q;
    BrancherEditeurs(q.fenetre());
    q.connecter();
    EXPECT_EQ(figure(q), QStringLiteral("(caché)"));
    // Another program dates two entries: RIZ, 5 entered on 3 March, best before 25 March;
    // SUCRE, 10 on 12 March, before 1 June.
    {
        TDatabase autre;
        autre.SetDatabaseName(q.fichier().chemin());
        autre.Open();
        autre.ExecSQL(QStringLiteral("update stock set peremption='2009-03-25' where num_mvt=1"));
        autre.ExecSQL(QStringLiteral("update stock set peremption='2009-06-01' where num_mvt=4"));
    }
    struct Cas {
        const char* jour;
        const char* attendu;
    };
    const Cas cas[] = {
        {"02/03/2009", "(caché)"},                // before any dated entry
        {"20/03/2009", "1 denrée à surveiller"},  // RIZ within 15 days
        {"20/05/2009", "2 denrées à surveiller"}, // RIZ past, SUCRE within 15 days
    };
    for (const Cas& c : cas) {
        q.taperJour(QString::fromLatin1(c.jour));
        EXPECT_EQ(figure(q), QString::fromUtf8(c.attendu)) << c.jour;
    }
}

TEST(InventaireQorda, MenuEntriesOpenTheCountAndTheList) {
    FenetreQorda q;
    BrancherEditeurs(q.fenetre());
    q.connecter();
    for (const auto& [action, formulaire] :
         {std::pair{"Action_inventaire", "TFInventaire"},
          std::pair{"Action_denrees_surveiller", "TFDenreesSurveiller"}}) {
        QAction* a = q.fenetre().findChild<QAction*>(QString::fromLatin1(action));
        ASSERT_NE(a, nullptr) << action;
        QString ouvert;
        q.dialogues().answerForm([&ouvert](QDialog& d) {
            ouvert = QString::fromLatin1(d.metaObject()->className());
            return int(QDialog::Rejected);
        });
        a->trigger();
        EXPECT_EQ(ouvert.toStdString(), formulaire) << q.dialogues().transcript().toStdString();
    }
}

} // namespace
