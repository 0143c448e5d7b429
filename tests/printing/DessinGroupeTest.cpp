// Drawn straight into a PDF, a band's plain texts and frames are drawn together: the pages give
// the pixels and the text of the same report drawn control by control, where fonts and colours
// change, where a text lies on a filled background and where a shape covers a text.

#include "EtatOutils.h"
#include "UBandeEtat.h"
#include "UControlesEtat.h"
#include "UEtat.h"
#include "UPagesEtat.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The text objects of a PDF's compressed streams.
int ObjetsTexte(const QString& chemin) {
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray pdf = f.readAll();
    int n = 0;
    for (qsizetype i = 0;;) {
        const qsizetype d = pdf.indexOf(">>\nstream\n", i);
        const qsizetype fin = d < 0 ? -1 : pdf.indexOf("\nendstream", d + 10);
        if (fin < 0) {
            break;
        }
        // qUncompress wants the inflated size first; a generous one is enough.
        const QByteArray contenu =
            qUncompress(QByteArray::fromHex("04000000") + pdf.mid(d + 10, fin - d - 10));
        n += int(contenu.count("\nBT\n"));
        i = fin + 10;
    }
    return n;
}

QFont Police(double points, bool gras = false, bool italique = false, bool souligne = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(points);
    f.setBold(gras);
    f.setItalic(italique);
    f.setUnderline(souligne);
    return f;
}

TLibelle& Texte(TBande& b, QRectF r, const QString& texte, const QFont& f, int bordures,
                QColor couleur = Qt::black, TAlignement a = TAlignement::Gauche) {
    TLibelle& l = b.Ajouter<TLibelle>(r, texte);
    l.police = f;
    l.bordures = bordures;
    l.couleur = couleur;
    l.alignement = a;
    return l;
}

TForme& Fond(TBande& b, QRectF r, QColor fond) {
    TForme& f = b.Ajouter<TForme>(r, TForme::Rectangle);
    f.fond = fond;
    f.epaisseurMm = 0.1;
    return f;
}

// A table whose cells share their frames, in three fonts and two colours, with shapes under
// and over its texts.
void Construire(TEtat& e, int lignes) {
    e.police = Police(9);
    e.BesoinDonnees = [ligne = 0, lignes](TEtat&) mutable { return ligne++ < lignes; };
    TBande& tete = e.AjouterBande(TTypeBande::EnTetePage, 24);
    Texte(tete, {0, 0, 120, 9}, QStringLiteral("ÉTAT DU STOCK PAR ARTICLE"), Police(15, true),
          BordAucun, Qt::black, TAlignement::Centre);
    Fond(tete, {125, 1, 60, 8}, QColor(200, 200, 200));
    Texte(tete, {125, 1, 60, 8}, QStringLiteral("sur fond gris"), Police(10, false, true),
          BordTous);
    Texte(tete, {0, 11, 40, 6}, QStringLiteral("Code"), Police(9, true), BordTous);
    Texte(tete, {40, 11, 60, 6}, QStringLiteral("Désignation"), Police(9, true), BordTous);
    Texte(tete, {100, 11, 30, 6}, QStringLiteral("Rouge"), Police(9), BordTous, Qt::red);
    Texte(tete, {130, 11, 30, 6}, QStringLiteral("Souligné"), Police(9, false, false, true),
          BordTous);
    TBande& detail = e.AjouterBande(TTypeBande::Detail, 6);
    auto& numero = detail.Ajouter<TDonneeSysteme>(QRectF(0, 0, 20, 6), TDonneeSysteme::NumeroLigne,
                                                  QStringLiteral("L"));
    numero.bordures = BordTous;
    numero.alignement = TAlignement::Droite;
    numero.police = Police(9);
    Texte(detail, {20, 0, 40, 6}, QStringLiteral("SEMOULE MOYENNE"), Police(9), BordTous);
    Texte(detail, {60, 0, 15, 6}, QStringLiteral("66.00"), Police(9), BordTous, Qt::black,
          TAlignement::Droite);
    Texte(detail, {75, 0, 15, 6}, QStringLiteral("48.18"), Police(9), BordTous, Qt::black,
          TAlignement::Droite);
    // Red frames over the black ones they share a side with, and back.
    Texte(detail, {90, 0, 20, 6}, QStringLiteral("1 200.94"), Police(9), BordTous, Qt::red,
          TAlignement::Droite);
    Texte(detail, {110, 0, 20, 6}, QStringLiteral("27/06/2009"), Police(9, true), BordTous);
    Texte(detail, {130, 0, 25, 6}, QStringLiteral("(KG) petit"), Police(7), BordTous);
    // A text on a filled background, and a shape drawn over a text.
    Fond(detail, {160, 0.5, 14, 5}, QColor(220, 220, 220));
    Texte(detail, {160, 0, 14, 6}, QStringLiteral("0.00"), Police(9), BordAucun);
    Texte(detail, {174, 0, 16, 6}, QStringLiteral("caché"), Police(9), BordTous);
    Fond(detail, {176, 1, 8, 4}, QColor(90, 90, 90));
}

TEST(DessinGroupe, LesTextesDessinesEnsembleSontCeuxDessinesUnParUn) {
    QTemporaryDir dir;
    QString pdf[2];
    int pages[2] = {};
    for (const bool groupes : {false, true}) {
        TEtat e;
        Construire(e, 90);
        e.dessinsGroupes = groupes;
        TPagesEtat p;
        pdf[groupes] = dir.filePath(groupes ? QStringLiteral("g.pdf") : QStringLiteral("u.pdf"));
        QString erreur;
        ASSERT_TRUE(e.PreparerPdf(p, pdf[groupes], &erreur)) << erreur.toStdString();
        pages[groupes] = e.PagesDessinees();
    }
    ASSERT_GE(pages[0], 2);
    EXPECT_EQ(pages[1], pages[0]);
    // The texts are in fewer text objects, or the test would compare a drawing with itself.
    const int objetsUnParUn = ObjetsTexte(pdf[0]);
    const int objetsGroupes = ObjetsTexte(pdf[1]);
    EXPECT_GT(objetsUnParUn, 90 * 9);
    EXPECT_LT(objetsGroupes, objetsUnParUn - 90 * 3);
    EXPECT_EQ(qtest::TextePdf(pdf[1]), qtest::TextePdf(pdf[0]));
    for (const int dpi : {100, 300}) {
        SCOPED_TRACE(dpi);
        const QString d = QString::number(dpi);
        const QList<QImage> a =
            qtest::PagesRendues(pdf[0], dir.filePath(QStringLiteral("u") + d), dpi);
        const QList<QImage> b =
            qtest::PagesRendues(pdf[1], dir.filePath(QStringLiteral("g") + d), dpi);
        ASSERT_EQ(a.size(), pages[0]);
        ASSERT_EQ(b.size(), a.size());
        for (int i = 0; i < a.size(); ++i) {
            EXPECT_EQ(qtest::PixelsDifferents(a[i], b[i]), 0) << "page " << i + 1;
        }
    }
}

} // namespace
