#pragma once

#include <QDialog>
#include <QList>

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

    bool Accepte() const { return m_accepte; }

protected:
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    std::unique_ptr<Ui::FPersonne> ui;
    QList<QWidget*> m_champs;
    bool m_accepte = false;
};

// Adds (ajout) or modifies the current person of the working date's list; true when saved.
bool EditerPersonne(bool ajout, QWidget* parent = nullptr);
