/*
 * Keeps a few values in an INI file: a base folder for each program, a printer position and a
 * random key. Functions open their own QSettings through ReglagesCorvanta, so what one call stores
 * reaches the next through the settings. The writers end with Ecrit, which forces the write and
 * reports its outcome. ClePagesPreparees reads the key, makes one if there is none, then reads it
 * back.
 */
#include "UCVReglages.h"

#include "UCVFichiers.h"

#include <QLockFile>
#include <QRandomGenerator>
#include <QSettings>

#include <array>

namespace {

const QString kDossierBase = QStringLiteral("base_dir");
const QString kImprimante = QStringLiteral("cuprinter");
const QString kClePages = QStringLiteral("pages/cle");
constexpr int kLongueurClePages = 32;

// A value that does not decode to exactly 32 bytes counts as no key, so ClePagesPreparees replaces
// it.
QByteArray CleLue() {
    const QByteArray cle =
        QByteArray::fromBase64(ReglagesCorvanta()->value(kClePages).toString().toLatin1());
    return cle.size() == kLongueurClePages ? cle : QByteArray();
}

bool Ecrit(QSettings& reglages) {
    // Pending changes are otherwise written later, after the status was read; syncing first lets
    // the status cover this write.
    reglages.sync();
    return reglages.isWritable() && reglages.status() == QSettings::NoError;
}

} // namespace

std::unique_ptr<QSettings> ReglagesCorvanta() {
    return std::make_unique<QSettings>(DossierWindows() + QStringLiteral("/Corvanta.ini"),
                                       QSettings::IniFormat);
}

bool EcrireDossierBase(const QString& nom, const QString& dossier) {
    if (nom.trimmed().isEmpty()) {
        return false;
    }
    const auto reglages = ReglagesCorvanta();
    if (!reglages->isWritable()) {
        return false;
    }
    reglages->beginGroup(nom);
    reglages->setValue(kDossierBase, dossier);
    reglages->endGroup();
    return Ecrit(*reglages);
}

QString LireDossierBase(const QString& nom) {
    if (nom.trimmed().isEmpty()) {
        return {};
    }
    const auto reglages = ReglagesCorvanta();
    reglages->beginGroup(nom);
    return reglages->value(kDossierBase).toString();
}

std::optional<int> LirePositionImprimante() {
    const auto reglages = ReglagesCorvanta();
    const QVariant valeur = reglages->value(kImprimante);
    bool ok = false;
    const int position = valeur.toInt(&ok);
    if (!valeur.isValid() || !ok) {
        return std::nullopt;
    }
    return position;
}

bool EcrirePositionImprimante(int position) {
    const auto reglages = ReglagesCorvanta();
    if (!reglages->isWritable()) {
        return false;
    }
    reglages->setValue(kImprimante, position);
    return Ecrit(*reglages);
}

QByteArray ClePagesPreparees() {
    if (QByteArray cle = CleLue(); !cle.isEmpty()) {
        return cle;
    }
    // Two programs starting together must not each keep a secret of their own.
    QLockFile verrou(DossierWindows() + QStringLiteral("/Corvanta.ini.cle"));
    verrou.tryLock(2000);
    // Another program may have stored its key during the wait for the lock; taking that one keeps
    // both on the same key.
    if (QByteArray cle = CleLue(); !cle.isEmpty()) {
        return cle;
    }
    // 32 / 4 = 8 words of 32 bits, which fill the 32 bytes of the key exactly.
    std::array<quint32, kLongueurClePages / 4> mots{};
    QRandomGenerator::system()->generate(mots.begin(), mots.end());
    const QByteArray cle(reinterpret_cast<const char*>(mots.data()), kLongueurClePages);
    {
        const auto reglages = ReglagesCorvanta();
        if (reglages->isWritable()) {
            reglages->setValue(kClePages, QString::fromLatin1(cle.toBase64()));
        }
        Ecrit(*reglages);
    }
    if (QByteArray ecrite = CleLue(); !ecrite.isEmpty()) {
        return ecrite;
    }
    // Initialised only the first time control gets here: later calls draw new random bytes but
    // still return the first key, so it stays the same for the whole run.
    static const QByteArray pourCetteSession = cle;
    return pourCetteSession;
}
