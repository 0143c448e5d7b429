#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class FPWD;
}

// The plain password prompt.
class TFPWD : public QDialog {
    Q_OBJECT
public:
    explicit TFPWD(QWidget* parent = nullptr);
    ~TFPWD() override;
    QString Texte() const;
    // Says above the box that the password typed before was wrong.
    void Refuse();

private:
    std::unique_ptr<Ui::FPWD> ui;
};
