#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class TFDLGPrint;
}

// A print request: pages first..last, that many copies.
struct TDemandeImpression {
    int premiere = 0;
    int derniere = 0;
    int copies = 1;
};

// The print dialog's rules. `choix`: 0 "All", 1 "Current Page", 2 the typed range. A typed page
// that is not a number counts as 0; the last page is reduced to the page count; nothing is
// printed unless both are above 0 and the last is not below the first. Copies keep their
// previous number when the text is not a number.
std::optional<TDemandeImpression>
LireDemandeImpression(int choix, const QString& de, const QString& a, const QString& copiesTexte,
                      int pageCourante, int nombrePages, int copiesAvant);

// The print dialog (caption "Print").
class TFDLGPrint : public QDialog {
    Q_OBJECT
public:
    TFDLGPrint(int pageCourante, int nombrePages, QWidget* parent = nullptr);
    ~TFDLGPrint() override;

    std::optional<TDemandeImpression> Demande(int copiesAvant) const;

    // "Properties": the system's printer set-up (replaceable in tests).
    std::function<void(QWidget* parent)> proprietes;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void PlacerChamps();
    void AfficherImprimante();

    std::unique_ptr<Ui::TFDLGPrint> ui;
    int m_pageCourante;
    int m_nombrePages;
};

// Opens the print dialog with "From" 1, "To" the last page, one copy, "All"; true when printing
// goes ahead, with the pages and copies set.
bool DialogueImpression(int pageCourante, int& premiere, int& derniere, int& copies,
                        QWidget* parent = nullptr);

// The system's printer set-up: the printer chosen becomes the current one of the printer list.
void ProprietesImprimante(QWidget* parent);
