/*
 * Keeps a report's sheets as recorded pictures and sends them to a painter, a printer, a PDF or a
 * signed file. A preparation calls Commencer, then AjouterPage for each sheet, then Terminer;
 * Charger fills the same members from a file instead. Printing and PDF export both go through
 * DessinerPlage and DessinerPage, which rescale from m_dpi, so that value must be the one the
 * pictures were recorded at. Enregistrer and Charger mirror each other field by field: a change to
 * one needs the same change in the other.
 */
#include "UPagesEtat.h"

#include "UEcriturePdf.h"

#include "UCVFichiers.h"
#include "UCVReglages.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cmath>

namespace {

// Upper bound on the page count read from a file, checked before memory is reserved for that many
// pictures.
constexpr quint32 kPagesMax = 100000;
constexpr int kLongueurSignature = 8;
constexpr int kLongueurEmpreinte = 32;

QByteArray Empreinte(QByteArrayView contenu) {
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, ClePagesPreparees());
    mac.addData(contenu.data(), contenu.size());
    return mac.result();
}

// Compares without stopping at the first difference.
bool Egales(QByteArrayView a, QByteArrayView b) {
    if (a.size() != b.size()) {
        return false;
    }
    // Differing bits pile up here through OR: 0x41 against 0x43 leaves 2, and no later equal byte
    // can clear it.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

bool Proche(double a, double b) {
    return std::fabs(a - b) < 0.5;
}

} // namespace

TPagesEtat::TPagesEtat(QObject* parent) : QObject(parent) {}
TPagesEtat::~TPagesEtat() = default;

void TPagesEtat::Commencer(const QSizeF& tailleMm, double dpi) {
    m_pages.clear();
    m_tailleMm = tailleMm;
    m_dpi = dpi;
    m_termine = false;
    pageCourante = 1;
}

// The page is stored before the signal goes out, so a slot connected directly can already fetch it
// with Page(numero).
void TPagesEtat::AjouterPage(QPicture page) {
    m_pages.push_back(std::move(page));
    emit PageDisponible(NombrePages());
}

void TPagesEtat::Terminer() {
    m_termine = true;
    emit PreparationTerminee();
}

void TPagesEtat::Vider() {
    m_pages.clear();
    m_termine = false;
    pageCourante = 1;
}

// The pointer goes into m_pages: adding, clearing or loading pages can make it invalid, so it must
// not be kept across those calls.
const QPicture* TPagesEtat::Page(int numero) const {
    if (numero < 1 || numero > NombrePages()) {
        return nullptr;
    }
    return &m_pages[size_t(numero - 1)];
}

QPageLayout TPagesEtat::MiseEnPage() const {
    const double l = m_tailleMm.width();
    const double h = m_tailleMm.height();
    // The size is given upright and the orientation turns it: a sheet 297 wide and 210 high
    // becomes A4 landscape. A square sheet is portrait.
    const auto orientation = l > h ? QPageLayout::Landscape : QPageLayout::Portrait;
    const double petit = std::min(l, h);
    const double grand = std::max(l, h);
    QPageSize taille(QSizeF(petit, grand), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    if (Proche(petit, 210) && Proche(grand, 297)) {
        taille = QPageSize(QPageSize::A4);
    } else if (Proche(petit, 297) && Proche(grand, 420)) {
        taille = QPageSize(QPageSize::A3);
    }
    return QPageLayout(taille, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

std::pair<int, int> TPagesEtat::PlageEffective() const {
    const int premiere = std::max(1, premierePage);
    // With 5 pages, a range of 0 to 9 becomes 1 to 5, while one starting at 7 gives 5 < 7 and so
    // (0, 0). A store without pages gives (0, 0) too.
    int derniere = dernierePage <= 0 ? NombrePages() : std::min(dernierePage, NombrePages());
    if (derniere < premiere) {
        return {0, 0};
    }
    return {premiere, derniere};
}

void TPagesEtat::DessinerPage(QPainter& p, int numero) const {
    const QPicture* page = Page(numero);
    if (!page) {
        return;
    }
    // drawPicture scales from the resolution pictures have here to the device's; the pages
    // were recorded at m_dpi, which may differ when they come from a file.
    p.save();
    const double ici = QPicture().logicalDpiX();
    // Pages recorded at 192 dpi, where a QPicture here has 96, are drawn at half scale: a mark at
    // 192 units moves to 96, which drawPicture then takes to one inch on the device. Without
    // save() and restore() the scale would build up from page to page.
    if (!Proche(ici, m_dpi)) {
        p.scale(ici / m_dpi, ici / m_dpi);
    }
    p.drawPicture(0, 0, *page);
    p.restore();
}

bool TPagesEtat::DessinerPlage(QPagedPaintDevice& peripherique, int premiere, int derniere) const {
    QPainter p;
    if (!p.begin(&peripherique)) {
        return false;
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (int n = premiere; n <= derniere; ++n) {
        // begin() already opens the first sheet, so newPage() comes only before the following
        // ones.
        if (n > premiere && !peripherique.newPage()) {
            return false;
        }
        DessinerPage(p, n);
    }
    return p.end();
}

int TPagesEtat::Imprimer(
    const std::function<std::unique_ptr<QPagedPaintDevice>()>& nouveauTravail) const {
    const auto [premiere, derniere] = PlageEffective();
    if (premiere == 0) {
        return 0;
    }
    int travaux = 0;
    // Each device is destroyed at the end of its turn, before the next one is asked for. The first
    // failure stops the loop: if the second of three copies fails, 1 is returned.
    for (int c = 0; c < copies; ++c) {
        std::unique_ptr<QPagedPaintDevice> peripherique = nouveauTravail();
        if (!peripherique || !DessinerPlage(*peripherique, premiere, derniere)) {
            break;
        }
        ++travaux;
    }
    return travaux;
}

bool TPagesEtat::ExporterPdf(const QString& chemin, QString* erreur,
                             QString* erreurAnglaise) const {
    if (NombrePages() == 0) {
        if (erreur) {
            *erreur = QStringLiteral("Le document n'a aucune page.");
        }
        return false;
    }
    return EcrirePdf(
        chemin, [this](QPagedPaintDevice& pdf) { return DessinerPlage(pdf, 1, NombrePages()); },
        erreur, erreurAnglaise);
}

bool TPagesEtat::EcrirePdf(const QString& chemin,
                           const std::function<bool(QPagedPaintDevice& pdf)>& dessiner,
                           QString* erreur, QString* erreurAnglaise) const {
    // Works on a copy, so the store's own metadata stays as it is; titre serves only when
    // metadonnees has no title.
    TMetaDonneesPdf meta = metadonnees;
    meta.Completer({titre, {}, {}, {}, {}});
    TEcriturePdf pdf(chemin, meta, MiseEnPage());
    if (pdf.Writer() && dessiner(*pdf.Writer()) && pdf.Terminer()) {
        return true;
    }
    if (erreur) {
        *erreur = pdf.Erreur().isEmpty()
                      ? QStringLiteral("Le fichier « %1 » ne peut pas être écrit.").arg(chemin)
                      : pdf.Erreur();
    }
    if (erreurAnglaise) {
        *erreurAnglaise = pdf.ErreurAnglaise().isEmpty()
                              ? QStringLiteral("cannot write %1").arg(chemin)
                              : pdf.ErreurAnglaise();
    }
    return false;
}

bool TPagesEtat::Enregistrer(const QString& chemin, QString* erreur) const {
    QByteArray contenu;
    {
        // The content is built in memory first because its length goes before it in the file and
        // its digest after it.
        QDataStream s(&contenu, QIODevice::WriteOnly);
        s.setVersion(QDataStream::Qt_6_4);
        s << titre << m_tailleMm.width() << m_tailleMm.height() << m_dpi << quint32(m_pages.size());
        for (const QPicture& page : m_pages) {
            s << QByteArray(page.data(), qsizetype(page.size()));
        }
    }
    // The 50 bytes around the content (8 + 10 + 32) count too, so 268435406 bytes is the largest
    // content that fits the bound Charger applies.
    if (contenu.size() > kTailleMaxFichier - kLongueurSignature - 10 - kLongueurEmpreinte) {
        if (erreur) {
            *erreur = QStringLiteral("Le document est trop grand pour être enregistré en pages "
                                     "préparées : enregistrez-le en PDF.");
        }
        return false;
    }
    // QSaveFile replaces the target only on commit(); an earlier return leaves a previous file as
    // it was.
    QSaveFile f(chemin);
    if (!f.open(QIODevice::WriteOnly)) {
        if (erreur) {
            *erreur = QStringLiteral("Le fichier « %1 » ne peut pas être écrit : %2")
                          .arg(chemin, f.errorString());
        }
        return false;
    }
    QDataStream s(&f);
    s.setVersion(QDataStream::Qt_6_4);
    s.writeRawData(kSignature, kLongueurSignature);
    s << kVersionFichier << quint64(contenu.size());
    s.writeRawData(contenu.constData(), int(contenu.size()));
    const QByteArray empreinte = Empreinte(contenu);
    s.writeRawData(empreinte.constData(), int(empreinte.size()));
    if (s.status() != QDataStream::Ok || !f.commit()) {
        if (erreur) {
            *erreur = QStringLiteral("Le fichier « %1 » ne peut pas être écrit : %2")
                          .arg(chemin, f.errorString());
        }
        return false;
    }
    return true;
}

bool TPagesEtat::Charger(const QString& chemin, QString* erreur) {
    const QString nom = QFileInfo(chemin).fileName();
    auto echec = [&](const QString& pourquoi) {
        if (erreur) {
            *erreur = QStringLiteral("Le fichier « %1 » ne peut pas être ouvert : %2.")
                          .arg(nom, pourquoi);
        }
        return false;
    };
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) {
        return echec(f.errorString());
    }
    if (f.size() > kTailleMaxFichier) {
        return echec(QStringLiteral("il est trop grand pour un fichier de pages préparées"));
    }
    // Read up to one byte past the bound: a device that never ends is refused as well.
    const QByteArray tout = LireAuPlus(f, kTailleMaxFichier);
    if (tout.size() > kTailleMaxFichier) {
        return echec(QStringLiteral("il est trop grand pour un fichier de pages préparées"));
    }
    // 50 bytes is a file with empty content; below that, the length subtraction and last() further
    // down would not have enough bytes to work on.
    if (tout.size() < kLongueurSignature + 2 + 8 + kLongueurEmpreinte ||
        !tout.startsWith(QByteArray(kSignature, kLongueurSignature))) {
        return echec(QStringLiteral("ce n'est pas un fichier de pages préparées"));
    }
    QDataStream entete(tout.mid(kLongueurSignature, 10));
    entete.setVersion(QDataStream::Qt_6_4);
    quint16 version = 0;
    quint64 longueur = 0;
    entete >> version >> longueur;
    if (version == 1) {
        return echec(QStringLiteral("il a été enregistré par une version antérieure de Qorda, "
                                    "dont les fichiers ne sont plus ouverts ; préparez l'état "
                                    "à nouveau"));
    }
    if (version != kVersionFichier) {
        return echec(QStringLiteral("sa version de format (%1) n'est pas connue de ce programme")
                         .arg(version));
    }
    const qint64 debut = kLongueurSignature + 10;
    // A 60-byte file must announce exactly 10 bytes of content; a cut or lengthened file fails
    // here, before its digest is computed.
    if (longueur != quint64(tout.size() - debut - kLongueurEmpreinte)) {
        return echec(QStringLiteral("il est incomplet ou endommagé"));
    }
    const QByteArrayView contenu(tout.constData() + debut, qsizetype(longueur));
    // Must come before the parsing: nothing of the content, pictures included, is decoded until
    // the digest matches.
    if (!Egales(Empreinte(contenu), QByteArrayView(tout).last(kLongueurEmpreinte))) {
        return echec(QStringLiteral("il est endommagé, ou il n'a pas été enregistré par Qorda "
                                    "pour cet utilisateur"));
    }

    // Read in place (no second copy of the content), and never past its end.
    const QByteArray vue = QByteArray::fromRawData(contenu.data(), contenu.size());
    // The stream reads the bytes held by `tout`, which must therefore stay alive and unchanged
    // until parsing ends.
    QDataStream s(vue);
    s.setVersion(QDataStream::Qt_6_4);
    QString lu;
    double largeur = 0;
    double hauteur = 0;
    double dpi = 0;
    quint32 nombre = 0;
    s >> lu >> largeur >> hauteur >> dpi >> nombre;
    // Written as bounds to be met, so a NaN is refused as well; a resolution of at least 10 also
    // keeps the division by m_dpi in DessinerPage away from zero.
    const bool tailleValide = largeur >= 10 && largeur <= 2000 && hauteur >= 10 &&
                              hauteur <= 2000 && dpi >= 10 && dpi <= 10000;
    if (s.status() != QDataStream::Ok || !tailleValide || nombre > kPagesMax) {
        return echec(QStringLiteral("son contenu n'est pas lisible"));
    }
    std::vector<QPicture> pages;
    pages.reserve(nombre);
    for (quint32 i = 0; i < nombre; ++i) {
        QByteArray donnees;
        s >> donnees;
        QPicture page;
        if (s.status() != QDataStream::Ok || donnees.isEmpty()) {
            return echec(QStringLiteral("son contenu n'est pas lisible"));
        }
        page.setData(donnees.constData(), uint(donnees.size()));
        if (page.isNull()) {
            return echec(QStringLiteral("la page %1 n'est pas lisible").arg(i + 1));
        }
        pages.push_back(std::move(page));
    }
    if (!s.atEnd()) {
        return echec(QStringLiteral("son contenu n'est pas lisible"));
    }
    // Members change only from here on, once the last page has been read. Old metadata is dropped
    // so that it cannot end up in an export of the loaded pages; print range and copies stay, and
    // no signal is emitted.
    m_pages = std::move(pages);
    m_tailleMm = QSizeF(largeur, hauteur);
    m_dpi = dpi;
    m_termine = true;
    titre = lu;
    metadonnees = TMetaDonneesPdf{};
    pageCourante = 1;
    return true;
}

#include "moc_UPagesEtat.cpp"
