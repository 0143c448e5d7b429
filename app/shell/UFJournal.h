#pragma once

#include "URegistre.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TEtat;
class TSourceTable;

// "Journal des corrections": the journal of the open file, filtered by period, user, action and
// foodstuff, each changed field shown as before → after; printed through the preview.
class TFJournal : public QDialog {
    Q_OBJECT
public:
    explicit TFJournal(QWidget* parent = nullptr);

    // The entries the filters keep, one text line per changed field (what the grid and the
    // printed list show).
    struct TLigne {
        QString num, quand, utilisateur, action, table, cle, detail;
    };
    std::vector<TLigne> Lignes() const;

private:
    void remplir();
    void imprimer();

    std::vector<Registre::TEntree> m_entrees;
    QDateEdit* m_du = nullptr;
    QDateEdit* m_au = nullptr;
    QComboBox* m_utilisateur = nullptr;
    QComboBox* m_action = nullptr;
    QLineEdit* m_article = nullptr;
    QTreeWidget* m_grille = nullptr;
};

// The changed fields of an entry: "QUANTITE : 3 → 4" for a modification, the row's fields for
// an addition or a deletion.
QStringList ChampsModifies(const Registre::TEntree& e);
