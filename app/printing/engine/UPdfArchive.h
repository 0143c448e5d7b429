#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

class QIODevice;
class QPageLayout;
class QPdfWriter;

// What an archived PDF says about itself, beside its pages. Written in its XMP metadata.
struct TMetaDonneesPdf {
    QString titre;
    QString etablissement;
    // The print-menu type number of the document ("14").
    QString typeDocument;
    // The day, month or span of days the document covers, as the user reads it.
    QString periode;
    // The fingerprint of a closed month, on its statements; empty otherwise.
    QString empreinte;

    // Fills the fields still empty from `autre`.
    void Completer(const TMetaDonneesPdf& autre);
};

// Sets a writer up as every PDF of the program is written: PDF/A-1b (Qt then embeds every
// font and adds the sRGB output intent), the sheet's layout, its resolution, and the metadata
// as XMP. Call before anything is drawn.
void PreparerEcrivainPdf(QPdfWriter& pdf, const QPageLayout& miseEnPage,
                         const TMetaDonneesPdf& meta);

// The XMP packet of a document written at `date`: the identification of PDF/A-1b, the title,
// tool and producer as the writer puts them in its information dictionary, and our own fields
// (described by an extension schema, as PDF/A asks of properties it does not know).
QByteArray XmpPdfA(const TMetaDonneesPdf& meta, const QDateTime& date);

// After the writer has finished: gives the XMP the creation date of the information
// dictionary. The XMP is dated at set-up, the dictionary when drawing begins, and PDF/A wants
// both the same. Patched in place, same length; false when the file could not be
// read or written, or does not hold the two dates.
bool AccorderDatesPdf(const QString& chemin);
// The same on a document still open for reading and writing (a work file before it is
// renamed).
bool AccorderDatesPdf(QIODevice& document);
