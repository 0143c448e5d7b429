// The monthly statement printed from the program in a closed month: printed as it is, its
// computed figures not written into the month's row, and the user told when they would have
// changed it.

#include "MensuelsFixture.h"
#include "UClotureMois.h"
#include "UContextesDocument.h"
#include "UDB.h"
#include "UListeDenrees.h"
#include "mensuels/UDocumentsMensuels.h"

#include <QDialog>

#include <gtest/gtest.h>

using qtest::FichierMensuel;

namespace {

const QString kChiffres = QStringLiteral(
    "select dep_mois || ';' || nbr_mois || ';' || valeur_31dec from etat_mensuel where mois=%1");

// Prints the statement of `jour` as the print menu does, through the scripted dialogs; the
// statement's own form (shown when the month has a row) is cancelled, the preview closed.
void Imprimer(FichierMensuel& f, const QDate& jour, bool ligneExiste,
              const QString& refusAttendu = {}) {
    if (!refusAttendu.isEmpty()) {
        f.dialogues().answer(QMessageBox::Ok);
    }
    if (ligneExiste) {
        f.dialogues().answerForm([](QDialog&) { return int(QDialog::Rejected); });
    }
    f.dialogues().answerForm([](QDialog&) { return int(QDialog::Accepted); });
    const qsizetype avant = f.dialogues().asked().size();
    TListeDenrees liste(nullptr, jour);
    TContexteFenetre ctx(liste, nullptr);
    EXPECT_TRUE(EtatMensuel(jour, ctx));
    EXPECT_TRUE(f.dialogues().scriptDone()) << f.dialogues().transcript().toStdString();
    QStringList messages;
    for (qsizetype i = avant; i < f.dialogues().asked().size(); ++i) {
        if (f.dialogues().asked()[i].kind == qtest::Asked::Message) {
            messages << f.dialogues().asked()[i].text;
        }
    }
    EXPECT_EQ(messages, refusAttendu.isEmpty() ? QStringList() : QStringList{refusAttendu});
}

TEST(EtatMensuelMoisClos, FiguresOfAClosedMonthAreNotWritten) {
    FichierMensuel f(2024);
    f.article(1, QStringLiteral("RIZ"), 10, 50);
    f.effectif(QDate(2024, 2, 5), 1, 0, 40, 0, 40);
    f.mouvement(1, 1, 22, QDate(2024, 2, 5), 1, 50);
    f.effectif(QDate(2024, 3, 4), 1, 0, 100, 0, 100);
    f.mouvement(2, 1, 22, QDate(2024, 3, 4), 5, 50);

    // February printed while open keeps its figures.
    Imprimer(f, QDate(2024, 2, 5), true);
    const QString fevrier = f.lire(kChiffres.arg(2));
    EXPECT_EQ(fevrier, QStringLiteral("50.0;40;500.0"));

    for (int mois = 1; mois <= 3; ++mois) {
        CloturerMois(f.module(), 2024, mois);
    }
    const QString refus = QStringLiteral("Le mois de mars 2024 est clôturé depuis le %1 : les "
                                         "chiffres de son état mensuel ne peuvent plus être "
                                         "modifiés.")
                              .arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    struct Cas {
        QDate jour;
        bool ligneExiste;
        QString refus;
        int mois;
        QString chiffres;
    };
    const Cas cas[] = {
        // Already kept: nothing to refuse, nothing said.
        {QDate(2024, 2, 5), true, {}, 2, fevrier},
        // Never kept before the closing: the closed month keeps no row, and says why.
        {QDate(2024, 3, 4), false, refus, 3, QString()},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.jour.toString(Qt::ISODate).toStdString());
        Imprimer(f, c.jour, c.ligneExiste, c.refus);
        EXPECT_EQ(f.lire(kChiffres.arg(c.mois)), c.chiffres);
    }
    // Reopened, March keeps its figures again without a word.
    RouvrirMois(f.module(), 2024, 3, QStringLiteral("oubli"));
    Imprimer(f, QDate(2024, 3, 4), true);
    EXPECT_EQ(f.lire(kChiffres.arg(3)), QStringLiteral("250.0;100;500.0"));
}

} // namespace
