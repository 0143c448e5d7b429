#pragma once

#include "UParametresEdition.h"
#include "UPdfArchive.h"
#include "UTypesDocument.h"

#include <QDate>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class QWidget;
class TEtat;
class TListeDenrees;

// The progress of a long document; the window closes when the object goes.
class IProgressionDocument {
public:
    virtual ~IProgressionDocument() = default;
    virtual void Init(int maximum, const QString& texte) = 0;
    // Moves the bar on by `n` steps.
    virtual void Avancer(int n) = 0;
    // True once the user asked to stop: the document stops and shows nothing.
    virtual bool Annule() const = 0;
};

// What a document is given to run: the current sheet day, where its result goes and what it
// may show. The program shows reports in the preview window; qorda-cli writes files.
class TContexteDocument {
public:
    virtual ~TContexteDocument() = default;

    // The balances of the current sheet day (the main window's list in the program).
    virtual const TListeDenrees& Liste() const = 0;
    QDate Journee() const;

    // Hands a finished report over: the preview window, or a PDF file. False when nothing
    // was shown or written.
    virtual bool Montrer(TEtat& etat) = 0;
    // True when forms and messages may be shown.
    virtual bool Interactif() const = 0;
    virtual QWidget* Parent() const = 0;
    virtual std::unique_ptr<IProgressionDocument> Progression() = 0;
    // Office documents: the file to write; empty: saved in the user's documents folder and
    // opened with the desktop's application.
    virtual QString FichierSortie() const = 0;
    // Whether figures a document computes (the month's row of the monthly statement) are
    // written back into the file; the program does, the command line only when asked.
    virtual bool EnregistrerCalculs() const { return true; }

    // What the document's PDF says about itself (establishment, type, period), set when the
    // catalogue starts it; a report fills what it leaves empty from here when it is shown.
    TMetaDonneesPdf metadonnees;

    // The document was made but its file could not be written (`francais` for the windows,
    // `anglais` for qorda-cli).
    virtual void EcritureImpossible(const QString& francais, const QString& anglais) {
        Q_UNUSED(francais);
        Q_UNUSED(anglais);
    }
    // Those figures could not be written back: the program shows `francais`, qorda-cli
    // reports `anglais` and fails.
    virtual void CalculsNonEnregistres(const QString& francais, const QString& anglais) {
        Q_UNUSED(francais);
        Q_UNUSED(anglais);
    }
    // Those figures fall in a closed month: `refus` says so. `dejaEnregistres`: the file already
    // holds them, so nothing would change. False: the document stops there.
    virtual bool CalculsRefuses(const QString& refus, bool dejaEnregistres) {
        Q_UNUSED(refus);
        Q_UNUSED(dejaEnregistres);
        return true;
    }
};

// A document of the print menu: true when it produced something.
using TFonctionDocument = std::function<bool(const TParametresEdition&, TContexteDocument&)>;

// The documents by their print-menu type. The program and qorda-cli fill one catalogue with
// each family's Enregistrer… function.
class TCatalogueDocuments {
public:
    // One registration per type: a second one throws std::logic_error, so which document a
    // type starts never depends on the order the families register in.
    void Enregistrer(TTypeDocument type, TFonctionDocument document);
    bool Contient(TTypeDocument type) const { return m_documents.count(type) != 0; }
    // Starts the document of `type`; false when none is registered or it produced nothing.
    bool Lancer(TTypeDocument type, const TParametresEdition& parametres,
                TContexteDocument& ctx) const;

private:
    std::map<TTypeDocument, TFonctionDocument> m_documents;
};

// The period a document of `type` covers with these parameters, as its PDF names it: the
// month of a monthly statement, the span of a report over days, the day of the others.
QString PeriodeDocument(TTypeDocument type, const TParametresEdition& parametres);

// A progress that shows nothing and never stops (files written without a window).
class TProgressionMuette final : public IProgressionDocument {
public:
    void Init(int, const QString&) override {}
    void Avancer(int) override {}
    bool Annule() const override { return false; }
};
