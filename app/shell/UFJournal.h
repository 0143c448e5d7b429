#pragma once

#include "URegistre.h"

#include <QDialog>

#include <memory>
#include <vector>

namespace Ui {
class FJournal;
}

// "Journal des corrections": the journal of the open file, filtered by period, user, action and
// foodstuff, each changed field shown as before → after; printed through the preview.
class TFJournal : public QDialog {
    Q_OBJECT
public:
    explicit TFJournal(QWidget* parent = nullptr);
    ~TFJournal() override;

    // The entries the filters keep, one text line per changed field (what the grid and the
    // printed list show).
    struct TLigne {
        QString num, quand, utilisateur, action, table, cle, detail;
    };
    std::vector<TLigne> Lignes() const;

private:
    void remplir();
    void imprimer();

    std::unique_ptr<Ui::FJournal> ui;
    std::vector<Registre::TEntree> m_entrees;
};

// The changed fields of an entry: "QUANTITE : 3 → 4" for a modification, the row's fields for
// an addition or a deletion.
QStringList ChampsModifies(const Registre::TEntree& e);
