#include "EtatOutils.h"

#include "TestDirs.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

// The preview signs its page files with the installation's secret, kept in the settings: these
// tests keep theirs in a folder of their own, never in the user's.
const qtest::ScopedHome kInstallationDesTests;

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
    if (page > 0) {
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
             << QString::number(page);
    }
    args << chemin << QStringLiteral("-");
    return Sortie(QStringLiteral("pdftotext"), args).normalized(QString::NormalizationForm_KC);
}

int PagesPdf(const QString& chemin) {
    const QString info = Sortie(QStringLiteral("pdfinfo"), {chemin});
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QStringList PolicesPdf(const QString& chemin) {
    QStringList lignes =
        Sortie(QStringLiteral("pdffonts"), {chemin}).split('\n', Qt::SkipEmptyParts);
    return lignes.mid(2); // after the heading and its rule
}

} // namespace qtest
