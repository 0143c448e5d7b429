#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;

namespace Ui {
class FChangePassword;
}

// The password-change dialog: the current password first (when there is one), then the new one
// typed twice.
class TFChangePassword : public QDialog {
    Q_OBJECT
public:
    TFChangePassword(const QString& stocke, const QString& nom, QWidget* parent = nullptr);
    ~TFChangePassword() override;
    // The new password, trimmed and in upper case.
    QString NouveauMotDePasse() const;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void Activer(bool courant);
    void Styles();

    std::unique_ptr<Ui::FChangePassword> ui;
    QString m_stocke;
};
