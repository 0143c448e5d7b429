/*
 * Runs pdftotext over printed documents and turns its text into rows a test can compare, and also
 * produces the PDFs to be read. A document goes into a file under the caller's folder, one page is
 * extracted as laid-out text, and that text is sorted line by line into rows, carried lines and
 * totals.
 */
#include "JourneeTestUtil.h"

#include "UContextesDocument.h"
#include "UIdentiteOrganisme.h"
#include "UListeDenrees.h"
#include "journee/UDocumentsJournee.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace qtest {

QString TexteMisEnPage(const QString& pdf, int page, double largeurMm, double xMm) {
    QStringList args{QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                     QStringLiteral("-f"),      QString::number(page),  QStringLiteral("-l"),
                     QString::number(page)};
    // pdftotext takes the crop box in pixels, 72 per inch by default, so 105 mm becomes 105 / 25.4
    // * 72, rounded to 298. The height is larger than a usual sheet's, so only the width is cut.
    if (largeurMm > 0) {
        args << QStringLiteral("-x") << QString::number(qRound(xMm / 25.4 * 72))
             << QStringLiteral("-y") << QStringLiteral("0") << QStringLiteral("-W")
             << QString::number(qRound(largeurMm / 25.4 * 72)) << QStringLiteral("-H")
             << QStringLiteral("5000");
    }
    args << pdf << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    // A program that cannot start also lands here: the test is marked failed and the caller
    // carries on with an empty text.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << pdf.toStdString();
        return {};
    }
    // Compatibility normalization turns no-break spaces into plain ones and Arabic presentation
    // forms into ordinary letters, so expected strings can be typed normally.
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

namespace {

// The label, then eight figures ("--" for an untotalled price).
LigneLue Decouper(const QString& ligne) {
    const QStringList mots = ligne.simplified().split(QLatin1Char(' '));
    LigneLue l;
    // Eight figures need at least one word of label before them; a shorter line is all label,
    // which callers recognise by its empty `valeurs`.
    if (mots.size() < 9) {
        l.libelle = ligne.simplified();
        return l;
    }
    l.valeurs = mots.mid(mots.size() - 8);
    l.libelle = mots.mid(0, mots.size() - 8).join(QLatin1Char(' '));
    return l;
}

} // namespace

PageFeuilleLue LirePageFeuille(const QString& texte) {
    PageFeuilleLue page;
    static const QRegularExpression rangee(QStringLiteral("^\\s*\\d{2,}-"));
    // A label printed on two lines: its first part may come without the row's figures, and
    // its second part above or below them.
    QString debut;
    for (const QString& ligne : texte.split(QLatin1Char('\n'))) {
        const QString t = ligne.trimmed();
        if (t.startsWith(QStringLiteral("REPORT TOTAUX"))) {
            // The carried line opens a continuation page; the totals line closes a page.
            (page.lignes.isEmpty() ? page.report : page.totaux) << Decouper(t);
            debut.clear();
        } else if (t.startsWith(QStringLiteral("T O T A U X"))) {
            page.totaux << Decouper(t);
            debut.clear();
        } else if (rangee.match(ligne).hasMatch()) {
            LigneLue l = Decouper(t);
            if (l.valeurs.isEmpty()) {
                // Held until the figures come: "12-HUILE DE", then "TABLE" with eight figures,
                // gives one row "12-HUILE DE TABLE".
                debut = l.libelle;
            } else {
                page.lignes << l;
            }
        } else if (!t.isEmpty() && (!debut.isEmpty() || !page.lignes.isEmpty())) {
            LigneLue l = Decouper(t);
            if (!debut.isEmpty() && l.valeurs.size() == 8) {
                l.libelle = debut + QLatin1Char(' ') + l.libelle;
                page.lignes << l;
                debut.clear();
            } else if (debut.isEmpty() && l.valeurs.isEmpty() && page.totaux.isEmpty()) {
                // `last()` has a row to return: with `debut` empty, the outer condition requires
                // one. After a totals line, further text is no longer added to a label.
                page.lignes.last().libelle += QLatin1Char(' ') + l.libelle;
            }
        }
    }
    return page;
}

void IdentiteDeTest() {
    TIdentiteOrganisme id;
    id.ministere = {QStringLiteral("MINISTERE DE L'EDUCATION NATIONALE"),
                    QStringLiteral("وزارة التربية الوطنية")};
    id.direction = {QStringLiteral("DIRECTION DE L'EDUCATION"), QStringLiteral("مديرية التربية")};
    id.etablissement = {QStringLiteral("LYCEE IBN KHALDOUN"), QStringLiteral("ثانوية ابن خلدون")};
    id.wilaya = {QStringLiteral("ORAN"), QStringLiteral("وهران")};
    id.ville = QStringLiteral("ES SENIA");
    ASSERT_TRUE(EnregistrerIdentiteOrganisme(id));
}

Produit ProduireDocument(TTypeDocument type, const QDate& jour, const QString& dossier,
                         const QDate& faitLe) {
    // Numbers the files across calls, so printing the same type twice into one folder gives two
    // PDFs.
    static int numero = 0;
    Produit r;
    r.pdf = dossier + QStringLiteral("/type%1-%2.pdf").arg(Numero(type)).arg(++numero);
    TListeDenrees liste(nullptr, jour);
    TContexteFichier ctx(liste, r.pdf);
    TCatalogueDocuments catalogue;
    EnregistrerDocumentsJournee(catalogue);
    TParametresEdition p;
    p.type = type;
    p.fait_le = faitLe;
    r.ok = catalogue.Lancer(type, p, ctx);
    r.pages = ctx.NombrePages();
    r.erreur = ctx.Erreur();
    return r;
}

} // namespace qtest
