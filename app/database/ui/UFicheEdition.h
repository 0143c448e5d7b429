#pragma once

#include <QList>
#include <QObject>

#include <functional>

class QAbstractButton;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class TDataSet;

// What the data-bound edit dialogs share: each line edit bound to its field of the dataset (upper
// case forced), Enter moving through the fields to the OK button, OK the default button that
// accepts once `enregistrer` stored the row (a refused row keeps the dialog open with what was
// typed), Cancel rejecting, the first field focused. Owned by its dialog.
class TFicheEdition : public QObject {
    Q_OBJECT
public:
    struct Lien {
        QLineEdit* edit;
        const char* champ;
    };

    TFicheEdition(QDialog* fiche, TDataSet* dataset, const QList<Lien>& liens, QPushButton* ok,
                  QPushButton* annuler, std::function<bool()> enregistrer);

    // The dialog's heading, in large bold type.
    static void Entete(QLabel* entete);

signals:
    // The text of a field changed: the dialog checks whether it can be saved.
    void Modifie();
};
