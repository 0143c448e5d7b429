#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class FUpdateUser;
}

// The user editor: a name and a rights letter ("A" and fixed when `forcerA`).
class TFUpdateUser : public QDialog {
    Q_OBJECT
public:
    TFUpdateUser(const QString& nom, const QString& priorite, bool forcerA,
                 QWidget* parent = nullptr);
    ~TFUpdateUser() override;
    QString Nom() const;
    QString Priorite() const;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    std::unique_ptr<Ui::FUpdateUser> ui;
};
