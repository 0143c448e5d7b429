#pragma once

#include <QDate>
#include <QDialog>

#include <memory>

namespace Ui {
class FMenuRepas;
}

// The editor of one meal's menu text, bound to `menu` + meal of the current menu_menu row.
class TFMenuRepas : public QDialog {
    Q_OBJECT
public:
    TFMenuRepas(int repas, const QDate& jour, QWidget* parent = nullptr);
    ~TFMenuRepas() override;

    bool Accepte() const { return m_accepte; }

private:
    void BOkClick();

    std::unique_ptr<Ui::FMenuRepas> ui;
    int m_repas;
    bool m_accepte = false;
};

// Edits the menu text of meal 1..4 of the working date; true when saved.
bool EditerMenuRepas(int repas, QWidget* parent = nullptr);
