/*
 * Times one soffice process per benchmark iteration converting the same CSV file, and returns the
 * mean wall time in seconds, start-up and the first creation of the profile included.
 */
#include "LibreOfficeBench.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

double ConvertirCsvEnPdf(benchmark::State& state, const QString& csv, const QString& dossier) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        state.SkipWithError("soffice not installed (libreoffice-calc-nogui)");
        return 0;
    }
    if (csv.isEmpty()) {
        state.SkipWithError("no spreadsheet");
        return 0;
    }
    // A profile of its own keeps the run apart from the user's settings and from an soffice
    // already open.
    const QString profil = QStringLiteral("file://") + QDir(dossier).filePath("lo-profile");
    // soffice names its output after the input, so a.b.csv must give a.b.pdf here for the check
    // below.
    const QString pdf = QDir(dossier).filePath(QFileInfo(csv).completeBaseName() + ".pdf");
    QElapsedTimer t;
    t.start();
    for (auto _ : state) {
        QProcess p;
        p.start(soffice,
                {"-env:UserInstallation=" + profil, "--headless",
                 // ';' separated, '"' quoted, UTF-8, from line 1
                 "--infilter=CSV:59,34,76,1", "--convert-to", "pdf", "--outdir", dossier, csv});
        if (!p.waitForFinished(300000) || p.exitCode() != 0 || !QFile::exists(pdf)) {
            state.SkipWithError("soffice failed");
            return 0;
        }
    }
    return t.nsecsElapsed() / 1e9 / double(state.iterations());
}
