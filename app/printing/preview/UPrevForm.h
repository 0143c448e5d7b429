#pragma once

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

namespace Ui {
class TPrevForm;
}
class QLabel;
class QTimer;
class TApercuPages;
class TPagesEtat;

// The preview window (caption "Prévisualisation [title]"): pages, zoom, page list, saving and
// loading prepared pages, PDF export and printing.
class TPrevForm : public QDialog {
    Q_OBJECT
public:
    explicit TPrevForm(QWidget* parent = nullptr);
    ~TPrevForm() override;

    // The page store shown and the function that prepares its pages, run once the window is
    // on screen.
    void DefinirPages(TPagesEtat& pages, std::function<void()> preparer = {});

    TApercuPages* Apercu() const;
    int Zoom() const;
    int NumeroPage() const;
    // The opening has finished: pages prepared and listed.
    bool Ouvert() const { return m_ouvert; }
    // The zoom effect of a page made available is still running.
    bool EffetZoomEnCours() const;

    // The file of prepared pages the opening goes through (a private temporary file).
    QString FichierTemporaire() const { return m_fichierTemporaire; }

    // Prints on the current printer; replaceable in tests (the default builds a QPrinter job
    // per copy).
    std::function<int(TPagesEtat& pages)> imprimer;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Ouvrir();
    void Repeindre();
    void RemplirListe();
    void AllerPage(int page);
    void ChangerZoom(int zoom);
    void EffetZoom();
    void TickZoom();

    void ActionOuvrir();
    void ActionEnregistrer();
    void ActionExporterPdf();
    void ActionZoom();
    void ActionImprimer();

    std::unique_ptr<Ui::TPrevForm> ui;
    QPointer<TPagesEtat> m_pages;
    std::function<void()> m_preparer;
    QLabel* m_nombrePages = nullptr;
    QTimer* m_timer = nullptr;
    int m_pasZoom = 0;
    bool m_ouvert = false;
    bool m_ouverture = false;
    QString m_fichierTemporaire;
};
