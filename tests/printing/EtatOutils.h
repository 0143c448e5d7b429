#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

class TPagesEtat;
class QPicture;

namespace qtest {

// The text of a PDF (one page, or all when `page` is 0) as pdftotext gives it, normalised to
// NFKC so that Arabic presentation forms compare with the letters typed.
QString TextePdf(const QString& chemin, int page = 0);
// The number of pages pdfinfo counts; -1 when it cannot read the file.
int PagesPdf(const QString& chemin);
// The lines of pdffonts' table (one per font).
QStringList PolicesPdf(const QString& chemin);

// The pages of a PDF rendered by pdftoppm at `dpi`, in order (grey, or in colour); empty when
// pdftoppm fails. `prefixe` names the images' files.
QList<QImage> PagesRendues(const QString& pdf, const QString& prefixe, int dpi, bool gris = true);
// The pixels that differ between two renderings (all of them when the sizes differ).
int PixelsDifferents(const QImage& a, const QImage& b);

// The texts of a page that run past the frame they are drawn in (the clip their control sets):
// each as the part of the text drawn, with its width and its frame's. `vus` counts the texts
// looked at.
QStringList TextesCoupes(const QPicture& page, int* vus = nullptr);
// Every text a page draws, run by run as the painter hands them to its device.
QStringList TextesDessines(const QPicture& page);

} // namespace qtest
