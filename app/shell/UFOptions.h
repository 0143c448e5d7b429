#pragma once

#include "TTable.h"

#include <QDialog>

#include <memory>

namespace Ui {
class FOptions;
}

// The options dialog of the open file: the organisation, the year and the board regime.
class TFOptions : public QDialog {
    Q_OBJECT
public:
    explicit TFOptions(QWidget* parent = nullptr);
    ~TFOptions() override;

    TTable db_options;

private:
    void AfficherOrganisme();
    void SynchroniserRegime();
    void ChoisirRegime(int regime);

    std::unique_ptr<Ui::FOptions> ui;
};

// Shows the options of the open file; true when they were saved (and reloaded).
bool EditerOptions(QWidget* parent = nullptr);
