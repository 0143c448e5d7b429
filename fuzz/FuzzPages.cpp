// libFuzzer target: files of prepared pages (.QRP) through TPagesEtat::Charger.
//
// The first byte chooses what the rest is: odd, the whole file as a stranger would write it;
// even, the content of a file signed with this installation's secret, so that the checks past
// the signature (title, sizes, page count, each page's length) are reached too. Pictures are not
// replayed: their reader is only ever given pages whose signature proves they were written here.
// Any refusal must come with a message; an accepted file must keep its figures in their bounds.

#include "FuzzCommun.h"
#include "UCVReglages.h"
#include "UPagesEtat.h"

#include <QDataStream>
#include <QMessageAuthenticationCode>

namespace {

QByteArray Signe(const QByteArray& contenu) {
    QByteArray fichier(TPagesEtat::kSignature, 8);
    QDataStream s(&fichier, QIODevice::WriteOnly | QIODevice::Append);
    s.setVersion(QDataStream::Qt_6_4);
    s << TPagesEtat::kVersionFichier << quint64(contenu.size());
    s.writeRawData(contenu.constData(), int(contenu.size()));
    const QByteArray mac =
        QMessageAuthenticationCode::hash(contenu, ClePagesPreparees(), QCryptographicHash::Sha256);
    s.writeRawData(mac.constData(), int(mac.size()));
    return fichier;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const QByteArray reste = Octets(data + 1, size - 1);
    const QString chemin =
        EcrireFichierFuzz(QStringLiteral("pages.QRP"), (data[0] & 1) ? reste : Signe(reste));
    TPagesEtat pages;
    QString erreur;
    if (!pages.Charger(chemin, &erreur)) {
        if (erreur.isEmpty() || pages.NombrePages() != 0) {
            Constat("refused without a message, or with pages left");
        }
        return 0;
    }
    const QSizeF taille = pages.TailleMm();
    if (pages.NombrePages() > 100000 || taille.width() < 10 || taille.width() > 2000 ||
        taille.height() < 10 || taille.height() > 2000 || !pages.Termine()) {
        Constat("accepted pages out of their bounds");
    }
    for (int n = 1; n <= pages.NombrePages(); ++n) {
        if (!pages.Page(n) || pages.Page(n)->isNull()) {
            Constat("an accepted page is empty");
        }
    }
    pages.MiseEnPage();
    pages.PlageEffective();
    return 0;
}
