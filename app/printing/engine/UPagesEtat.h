#pragma once

#include "UEtatCommun.h"
#include "UPdfArchive.h"

#include <QObject>
#include <QPageLayout>
#include <QPicture>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;

// The prepared pages of a report: pictures of whole sheets, with what printing needs (title,
// range, copies). Saved to and loaded from our own ".QRP" files.
class TPagesEtat : public QObject {
    Q_OBJECT
public:
    // The ".QRP" file: "QORDAQRP", a 16-bit format version, the content's length, the content,
    // and its HMAC-SHA-256 under the installation's secret (ClePagesPreparees). The content:
    // title, sheet size in millimetres, the resolution the pages were recorded at, then each
    // page's picture. A picture's stream is not made to be read from strangers: it is only
    // replayed from a file whose signature proves it was written here.
    static constexpr char kSignature[] = "QORDAQRP";
    static constexpr quint16 kVersionFichier = 2;
    // Larger files are refused before anything is read.
    static constexpr qint64 kTailleMaxFichier = qint64(256) << 20;

    explicit TPagesEtat(QObject* parent = nullptr);
    ~TPagesEtat() override;

    // A new preparation: no page, not finished, sheets of this size.
    void Commencer(const QSizeF& tailleMm, double dpi);
    void AjouterPage(QPicture page);
    void Terminer();
    void Vider();

    int NombrePages() const { return int(m_pages.size()); }
    bool Termine() const { return m_termine; }
    // A page from 1; none outside the pages.
    const QPicture* Page(int numero) const;
    QSizeF TailleMm() const { return m_tailleMm; }
    QPageLayout MiseEnPage() const;

    QString titre;
    // What the exported PDF says about itself (not kept in ".QRP" files: a loaded file
    // exports its title only).
    TMetaDonneesPdf metadonnees;
    int pageCourante = 1;
    // The range to print (0 as last page: up to the end) and the number of copies.
    int premierePage = 1;
    int dernierePage = 0;
    int copies = 1;

    // The range actually printable: first and last inside the pages; empty (0, 0) when the
    // last is below the first.
    std::pair<int, int> PlageEffective() const;

    // Draws page `numero` at the painter's origin, the sheet filling its device's resolution.
    void DessinerPage(QPainter& p, int numero) const;
    // Draws pages first..last on an opened device, one sheet each; false when the device
    // cannot be drawn on.
    bool DessinerPlage(QPagedPaintDevice& peripherique, int premiere, int derniere) const;

    // Prints the effective range, one job per copy: `nouveauTravail` gives a fresh device for
    // each job (a printer, a PDF file). Returns the number of jobs that went out.
    int Imprimer(const std::function<std::unique_ptr<QPagedPaintDevice>()>& nouveauTravail) const;

    // The whole document as an archivable PDF (PDF/A-1b): text kept as text, fonts embedded.
    bool ExporterPdf(const QString& chemin, QString* erreur = nullptr,
                     QString* erreurAnglaise = nullptr) const;
    // A PDF of this store's title, description and sheet, its pages drawn by `dessiner` (false:
    // the device could not be drawn on): the one set-up of every PDF the reports write.
    bool EcrirePdf(const QString& chemin,
                   const std::function<bool(QPagedPaintDevice& pdf)>& dessiner,
                   QString* erreur = nullptr, QString* erreurAnglaise = nullptr) const;

    bool Enregistrer(const QString& chemin, QString* erreur = nullptr) const;
    // Loads a file of prepared pages; on failure nothing changes and `erreur` says why.
    bool Charger(const QString& chemin, QString* erreur = nullptr);

signals:
    void PageDisponible(int numero);
    void PreparationTerminee();

private:
    std::vector<QPicture> m_pages;
    QSizeF m_tailleMm{210, 297};
    double m_dpi = 96;
    bool m_termine = false;
};
