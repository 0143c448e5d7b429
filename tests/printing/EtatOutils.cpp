/*
 * Looks at printed results for the tests from two sides. A PDF is read by running pdftotext,
 * pdfinfo, pdffonts and pdftoppm as child processes and parsing what they write. A page still held
 * as a QPicture is replayed on a paint device whose engine draws nothing and keeps the texts,
 * noting those that run out of their clip. A tool that is absent, fails or times out raises no
 * error here: callers get an empty text, an empty list or -1.
 */
#include "EtatOutils.h"

#include "TestDirs.h"

#include <QDir>
#include <QFileInfo>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPicture>
#include <QProcess>
#include <QRegularExpression>

namespace {

// The preview signs its page files with the installation's secret, kept in the settings: these
// tests keep theirs in a folder of their own, never in the user's.
const qtest::ScopedHome kInstallationDesTests;

// waitForFinished is false after 60 seconds and also when the program could not be started, so
// both cases give the null string, as a non-zero exit code does.
QString Sortie(const QString& programme, const QStringList& args) {
    QProcess p;
    p.start(programme, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

namespace qtest {

QString TextePdf(const QString& chemin, int page) {
    QStringList args{QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    // Page 2 becomes "-f 2 -l 2", first and last page the same; without these options pdftotext
    // takes the whole document.
    if (page > 0) {
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
             << QString::number(page);
    }
    args << chemin << QStringLiteral("-");
    return Sortie(QStringLiteral("pdftotext"), args).normalized(QString::NormalizationForm_KC);
}

int PagesPdf(const QString& chemin) {
    const QString info = Sortie(QStringLiteral("pdfinfo"), {chemin});
    // A failed run leaves info empty, so nothing matches and the result is -1, not 0.
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QStringList PolicesPdf(const QString& chemin) {
    QStringList lignes =
        Sortie(QStringLiteral("pdffonts"), {chemin}).split('\n', Qt::SkipEmptyParts);
    return lignes.mid(2); // after the heading and its rule
}

QList<QImage> PagesRendues(const QString& pdf, const QString& prefixe, int dpi, bool gris) {
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi),
             gris ? QStringLiteral("-gray") : QStringLiteral("-png"), pdf, prefixe});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        return {};
    }
    // entryList matches bare file names, so the prefix is split into folder and name. Files
    // already there under the same prefix and extension are read too: each document needs its own
    // prefix.
    const QFileInfo info(prefixe);
    const QString motif =
        info.fileName() + (gris ? QStringLiteral("-*.pgm") : QStringLiteral("-*.png"));
    QList<QImage> images;
    // pdftoppm pads the page numbers with zeros to one width, so name order is page order: 02
    // comes before 10.
    for (const QString& f : QDir(info.path()).entryList({motif}, QDir::Files, QDir::Name)) {
        images << QImage(info.path() + u'/' + f);
    }
    return images;
}

int PixelsDifferents(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return a.width() * a.height();
    }
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            n += a.pixel(x, y) != b.pixel(x, y);
        }
    }
    return n;
}

} // namespace qtest

namespace {

// A device that draws nothing: it compares each text drawn on it with the clip of the moment.
class MoteurCoupes final : public QPaintEngine {
public:
    // Claiming all features keeps QPainter from replacing some operations with an emulation of its
    // own.
    MoteurCoupes() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    // Shapes are not looked at (the defaults call each other).
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawLines(const QLineF*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawPath(const QPainterPath&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
    }
    Type type() const override { return QPaintEngine::User; }

    // The text is counted and kept before the clip is looked at, so an unclipped text is in textes
    // but never in coupes. With a clip from 100 to 150, a text at 98 and 60 wide is noted as 60.0
    // wide in 50.0, from -2.0; one at 99.6 and 50 wide passes.
    void drawTextItem(const QPointF& p, const QTextItem& ti) override {
        QPainter* peintre = painter();
        ++vus;
        textes << ti.text();
        if (!peintre || !peintre->hasClipping()) {
            return;
        }
        const QRectF cadre = peintre->clipBoundingRect();
        const double gauche = p.x();
        const double droite = p.x() + ti.width();
        // Half a point either way: glyph positions are rounded.
        if (gauche < cadre.left() - 0.5 || droite > cadre.right() + 0.5) {
            coupes << QStringLiteral("%1 (%2 wide in %3, from %4)")
                          .arg(ti.text())
                          .arg(droite - gauche, 0, 'f', 1)
                          .arg(cadre.width(), 0, 'f', 1)
                          .arg(gauche - cadre.left(), 0, 'f', 1);
        }
    }

    QStringList coupes;
    QStringList textes;
    int vus = 0;
};

class PeripheriqueCoupes final : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &m_moteur; }
    MoteurCoupes& Moteur() { return m_moteur; }

protected:
    // 10000 units over 3528 mm make about 72 dpi, in step with the 72 that the default case
    // returns for the resolutions.
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
        case PdmHeight:
            return 10000;
        case PdmWidthMM:
        case PdmHeightMM:
            return 3528;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 72;
        }
    }

private:
    mutable MoteurCoupes m_moteur;
};

} // namespace

namespace qtest {

QStringList TextesCoupes(const QPicture& page, int* vus) {
    PeripheriqueCoupes peripherique;
    {
        QPainter p(&peripherique);
        p.drawPicture(0, 0, page);
    }
    // Added, not assigned: a caller can sum over several pages and must start from a set value.
    if (vus) {
        *vus += peripherique.Moteur().vus;
    }
    return peripherique.Moteur().coupes;
}

QStringList TextesDessines(const QPicture& page) {
    PeripheriqueCoupes peripherique;
    {
        QPainter p(&peripherique);
        p.drawPicture(0, 0, page);
    }
    return peripherique.Moteur().textes;
}

} // namespace qtest
