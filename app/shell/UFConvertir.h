#pragma once

#include "UOuvrirBase.h"

#include <QDialog>

#include <memory>

namespace Ui {
class FConvertir;
}

// The window shown while an older file is converted: a heading, the file and a progress bar.
class TFConvertir : public QDialog {
    Q_OBJECT
public:
    explicit TFConvertir(const QString& ancien, QWidget* parent = nullptr);
    ~TFConvertir() override;
    void Init(int maximum);
    void Avancer(int n);

private:
    std::unique_ptr<Ui::FConvertir> ui;
};

// The window for the conversion of `ancien`, closed when the object goes.
std::unique_ptr<IProgression> FenetreConversion(const QString& ancien);
