#pragma once

#include <QDialog>

#include <memory>
#include <optional>

namespace Ui {
class TFZoom;
}
class QButtonGroup;

// What the zoom dialog asks for.
struct TChoixZoom {
    enum Genre { Pourcentage, LargeurPage, PageEntiere } genre = Pourcentage;
    int zoom = 100;
};

// The zoom dialog (caption "Zoom"): preset percentages, a typed one, or a fit to the page.
class TFZoom : public QDialog {
    Q_OBJECT
public:
    explicit TFZoom(int zoomActuel, QWidget* parent = nullptr);
    ~TFZoom() override;

    // The choice made with "Ok"; none when the typed percentage is not above 0 and at most 300,
    // or when nothing is chosen.
    std::optional<TChoixZoom> Choix() const;

private:
    std::unique_ptr<Ui::TFZoom> ui;
    QButtonGroup* m_groupe = nullptr;
};

// Asks for a zoom; nothing on "Annuler" or when the choice sets no zoom.
std::optional<TChoixZoom> DialogueZoom(int zoomActuel, QWidget* parent = nullptr);
