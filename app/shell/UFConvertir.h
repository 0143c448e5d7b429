#pragma once

#include "UOuvrirBase.h"

#include <QDialog>

#include <memory>

namespace Ui {
class FConvertir;
}

// The window shown while an older file or an Access file is converted: a heading, the file, the
// table being read and a progress bar (with "Annuler" while an Access file is read).
class TFConvertir : public QDialog {
    Q_OBJECT
public:
    explicit TFConvertir(const QString& ancien, QWidget* parent = nullptr);
    ~TFConvertir() override;
    void Init(int maximum);
    void Avancer(int n);
    // The reading of an Access file: what is being read and the rows done over all rows.
    void Lecture(const QString& texte, qint64 faites, qint64 total);
    // Shows or hides "Annuler"; Annule() tells whether it was pressed since.
    void PermettreAnnulation(bool permise);
    bool Annule() const { return m_annule; }

protected:
    void reject() override;

private:
    std::unique_ptr<Ui::FConvertir> ui;
    bool m_annule = false;
};

// The window for the conversion of `ancien`, closed when the object goes.
std::unique_ptr<IProgression> FenetreConversion(const QString& ancien);
