/*
 * Gives the fuzz targets one private working folder per process, writes their inputs into it and
 * turns a failed check into an abort, which libFuzzer reports as a crash.
 */
#include "FuzzCommun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

QString DossierFuzz() {
    static const QTemporaryDir dossier = [] {
        const QByteArray base = qgetenv("FUZZ_WORK_DIR");
        QTemporaryDir d(QString::fromLocal8Bit(base.isEmpty() ? QByteArray("/dev/shm") : base) +
                        QStringLiteral("/qorda-fuzz-XXXXXX"));
        if (!d.isValid()) {
            Constat("no working folder");
        }
        // Happens once, in the first call, so a target must come through here before the program's
        // code looks up its home.
        qputenv("QORDA_HOME", d.path().toLocal8Bit());
        return d;
    }();
    return dossier.path();
}

QString EcrireFichierFuzz(const QString& nom, const QByteArray& octets) {
    const QString chemin = DossierFuzz() + QLatin1Char('/') + nom;
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(octets) != octets.size()) {
        Constat("cannot write the input file");
    }
    return chemin;
}

QByteArray Octets(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

void Constat(const char* quoi) {
    std::fprintf(stderr, "fuzz finding: %s\n", quoi);
    std::abort();
}
