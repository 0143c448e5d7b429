#pragma once

#include <QDialog>

#include <memory>

class IProgression;
class IProgressionDocument;

namespace Ui {
class FProgression;
}

// The progress window: a text, a bar and its percentage; modeless, on top, centred.
class TFProgression : public QDialog {
    Q_OBJECT
public:
    explicit TFProgression(QWidget* parent = nullptr);
    ~TFProgression() override;

    void Init(int maximum, const QString& texte);
    void Avancer(int n);
    int Maximum() const { return m_maximum; }
    int Position() const { return m_position; }
    // The percentage shown: position × 100 / maximum, 0 when the maximum is not positive.
    static int Pourcentage(int position, int maximum);
    // Documents can be stopped: the "Annuler" button shows only for them.
    void MontrerAnnuler(bool visible);
    bool Annule() const { return m_annule; }
    // Escape: the "Annuler" of a document when it has one; otherwise the window just closes.
    void reject() override;

private:
    std::unique_ptr<Ui::FProgression> ui;
    int m_maximum = 100;
    int m_position = 0;
    bool m_annule = false;
};

// The program's progress window (one at a time): created, set up, advanced, closed and freed.
void OuvrirProgression();
void InitProgression(int maximum, const QString& texte);
void AvancerProgression(int n);
void FermerProgression();
// The window in use, or none (tests).
TFProgression* FProgression();

// A progress window for the file operations, closed when the object goes.
std::unique_ptr<IProgression> ProgressionFenetre();

// The progress window of a long document, with its "Annuler" button; closed when the object
// goes.
std::unique_ptr<IProgressionDocument> ProgressionDocumentFenetre();
