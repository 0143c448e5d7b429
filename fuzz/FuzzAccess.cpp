// The reading of Access files of the earlier program (libmdb through TLecteurJet, then the copy
// into SQLite) on arbitrary bytes. In the import the reading runs in a child process; here it
// runs in the fuzzer's own, so that a fault of the reader or of our code on its results is seen.

#include "ULectureIsolee.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

QString Dossier() {
    static const QString d = [] {
        char modele[] = "/tmp/fuzz_access_XXXXXX";
        const char* r = mkdtemp(modele);
        return QString::fromLocal8Bit(r ? r : "/tmp");
    }();
    return d;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString source = Dossier() + QStringLiteral("/SOURCE.MDB");
    const QString copie = Dossier() + QStringLiteral("/COPIE.MDB");
    {
        QFile f(source);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            return 0;
        }
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const TLectureAccess r = CopierAccessVersSqlite(source, copie);
    (void)r;
    QFile::remove(copie);
    return 0;
}
