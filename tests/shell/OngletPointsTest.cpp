// The restore points of the open file on the archive tab.

#include "FenetreQorda.h"
#include "TestDirs.h"
#include "UCVFormatMontant.h"
#include "UCVLib.h"
#include "UCVLocale.h"
#include "UPointsRestauration.h"

#include <QFileInfo>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Two points are made around the deletion of one movement, so that every figure of the list can be
// compared with what PointsRestauration reads from the files themselves.
TEST(OngletPoints, ListsThePointsOfTheOpenFileNewestFirstWithWhatTheyHold) {
    qtest::ScopedHome home;
    TCVLib lib(TImprimantesSysteme{});
    qtest::FenetreQorda q;
    ASSERT_NO_FATAL_FAILURE(q.connecter());
    const QString chemin = q.fichier().chemin();
    auto* liste = q.w<QTreeWidget>("TVPoints");
    auto* bouton = q.w<QPushButton>("BRestaurerPoint");
    ASSERT_TRUE(liste && bouton);

    // No point yet: an empty list, nothing to restore.
    q.onglet("TSArchive");
    EXPECT_EQ(liste->topLevelItemCount(), 0);
    EXPECT_FALSE(bouton->isEnabled());

    ASSERT_EQ(PointsRestauration::Creer(chemin, QStringLiteral("Import")), QString());
    // The content of the first point is read before the deletion, and gives the expected figures
    // for both rows: its own count for "Import", one less for the point made after.
    const PointsRestauration::TContenu avant =
        PointsRestauration::Lire(PointsRestauration::Lister(chemin)[0].chemin);
    ASSERT_TRUE(avant.lisible);
    ASSERT_GT(avant.mouvements, 0);
    // Takes out the movement with the highest number, hence the "- 1" expected on the newest row.
    q.module().ExecuterSQL(QStringLiteral("delete from stock where num_mvt = (select "
                                          "max(num_mvt) from stock)"));
    ASSERT_EQ(PointsRestauration::Creer(chemin, QStringLiteral("Suppression des mouvements du "
                                                               "12/03/2009")),
              QString());
    // Deferred points have to be finished before the count is taken, or the list on the tab could
    // hold more rows than tous.
    PointsRestauration::AttendrePointsDifferes();
    const int tous = int(PointsRestauration::Lister(chemin).size());

    // The archive tab is left and entered again, because the points were made while it was
    // showing.
    q.onglet("TSMouvements");
    q.onglet("TSArchive");
    ASSERT_EQ(liste->topLevelItemCount(), tous);
    const QTreeWidgetItem* dernier = liste->topLevelItem(0);
    EXPECT_EQ(dernier->text(2), QStringLiteral("Suppression des mouvements du 12/03/2009"));
    EXPECT_EQ(dernier->text(4), QString::number(avant.mouvements - 1));
    // The oldest point is looked up from the end and not at row 1, as the number of points comes
    // from Lister and is not assumed to be two.
    const QTreeWidgetItem* premier = liste->topLevelItem(tous - 1);
    EXPECT_EQ(premier->text(2), QStringLiteral("Import"));
    EXPECT_EQ(premier->text(4), QString::number(avant.mouvements));
    EXPECT_EQ(premier->text(5), DateCourte(avant.dernierJour));
    EXPECT_EQ(premier->text(6), FormatMontant(avant.valeurMagasin));
    EXPECT_TRUE(premier->text(3).endsWith(QStringLiteral(" Ko")) ||
                premier->text(3).endsWith(QStringLiteral(" Mo")))
        << premier->text(3).toStdString();
    // Coming back to the tab selects the newest point, which is what enables the restore button.
    EXPECT_EQ(liste->currentItem(), dernier);
    EXPECT_TRUE(bouton->isEnabled());
    EXPECT_TRUE(q.w<QWidget>("GBPoints")
                    ->property("title")
                    .toString()
                    .endsWith(QFileInfo(chemin).fileName()));
}

} // namespace
