#include "UCVReglages.h"

#include "UCVFichiers.h"

#include <QSettings>

namespace {

const QString kDossierBase = QStringLiteral("base_dir");
const QString kImprimante = QStringLiteral("cuprinter");

bool Ecrit(QSettings& reglages) {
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
