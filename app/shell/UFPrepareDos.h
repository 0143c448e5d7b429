#pragma once

#include "UOuvrirBase.h"

#include <QDialog>

#include <memory>

namespace Ui {
class FPrepareDos;
}

// The preparation of a new file: the kind of institution, the year and the file's name.
class TFPrepareDos : public QDialog {
    Q_OBJECT
public:
    explicit TFPrepareDos(const QString& dossier, QWidget* parent = nullptr);
    ~TFPrepareDos() override;
    TPreparation Resultat() const { return m_resultat; }

private:
    void Accepter();

    std::unique_ptr<Ui::FPrepareDos> ui;
    QString m_dossier;
    TPreparation m_resultat;
};

// Runs the preparation dialog on the organisations of the open file.
TPreparation PreparerDossier(const QString& dossier, QWidget* parent = nullptr);
