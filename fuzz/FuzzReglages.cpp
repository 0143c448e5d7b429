// libFuzzer target: the profile ("Profile.txt") and the maker's settings ("Corvanta.ini").
// The input is split at its first zero byte: before it the profile, after it the settings.
// Every reader of both is called; a value written must read back as written.

#include "FuzzCommun.h"
#include "UCVFichiers.h"
#include "UCVProfile.h"
#include "UCVReglages.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray tout = Octets(data, size);
    const qsizetype zero = tout.indexOf('\0');
    const QByteArray profil = zero < 0 ? tout : tout.left(zero);
    const QByteArray reglages = zero < 0 ? QByteArray() : tout.mid(zero + 1);
    const QString cheminProfil = EcrireFichierFuzz(QStringLiteral("Profile.txt"), profil);
    QDir().mkpath(DossierWindows());
    QFile ini(DossierWindows() + QStringLiteral("/Corvanta.ini"));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        ini.write(reglages) != reglages.size()) {
        Constat("cannot write the settings");
    }
    ini.close();

    {
        TCVProfile p(cheminProfil);
        for (const char* cle : {"DATABASENAME", "LAST_USERNAME", "PRINTER01", "printer20", ""}) {
            p.Lire(QString::fromLatin1(cle));
        }
        const QString valeur = QStringLiteral("/home/u/DOS1_2009.MDB\r\nsuite");
        p.Ecrire(QStringLiteral("DATABASENAME"), valeur);
        if (p.Lire(QStringLiteral("databasename")) != valeur) {
            Constat("a profile value does not read back");
        }
        p.Ecrire(QStringLiteral("LAST_USERNAME"), QString());
    }
    LireDossierBase(QStringLiteral("qorda"));
    LirePositionImprimante();
    if (ClePagesPreparees().size() != 32) {
        Constat("the page secret is not 32 bytes");
    }
    EcrireDossierBase(QStringLiteral("qorda"), QStringLiteral("/opt/qorda"));
    return 0;
}
