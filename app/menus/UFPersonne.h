#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class FPersonne;
}

// One person of the day's list of hospitalised staff, bound to the current menu_liste row.
class TFPersonne : public QDialog {
    Q_OBJECT
public:
    explicit TFPersonne(QWidget* parent = nullptr);
    ~TFPersonne() override;

private:
    std::unique_ptr<Ui::FPersonne> ui;
};

// Adds (ajout) or modifies the current person of the working date's list; true when saved.
bool EditerPersonne(bool ajout, QWidget* parent = nullptr);
