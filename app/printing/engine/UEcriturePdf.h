#pragma once

#include <QFile>
#include <QPageLayout>
#include <QString>

#include "UPdfArchive.h"

#include <memory>

class QPdfWriter;

// A file that remembers a short write: the system may take part of a block and then report a
// full disk, which Qt passes on as a short count only.
class TFichierVerifie final : public QFile {
public:
    using QFile::QFile;
    bool Incomplet() const { return m_incomplet; }
    int ErrnoEcriture() const { return m_errno; }

protected:
    qint64 writeData(const char* donnees, qint64 longueur) override;

private:
    bool m_incomplet = false;
    int m_errno = 0;
};

// Every PDF the program writes goes through here: one set-up of the writer, and a file that is
// there whole or not at all. The pages are drawn into a work file beside the target; only when
// every byte was written and flushed to the disk is it renamed over the target.
class TEcriturePdf {
public:
    TEcriturePdf(const QString& chemin, const TMetaDonneesPdf& meta, const QPageLayout& miseEnPage);
    ~TEcriturePdf();
    TEcriturePdf(const TEcriturePdf&) = delete;
    TEcriturePdf& operator=(const TEcriturePdf&) = delete;

    // Null when the work file could not be made (Erreur says why).
    QPdfWriter* Writer() const { return m_writer.get(); }
    // Once the painter has ended: true when the target now holds the whole document.
    bool Terminer();
    // Why the document was not written, in French (the window's words) or English
    // (qorda-cli's); the cause is named: a full disk says how much room there is.
    const QString& Erreur() const { return m_erreur; }
    const QString& ErreurAnglaise() const { return m_erreurAnglaise; }

private:
    void Echec(int errnoSysteme);

    QString m_chemin;
    QString m_temp;
    TFichierVerifie m_fichier;
    std::unique_ptr<QPdfWriter> m_writer;
    QString m_erreur;
    QString m_erreurAnglaise;
};
