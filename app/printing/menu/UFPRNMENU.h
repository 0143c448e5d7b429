#pragma once

#include "UParametresEdition.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class FPRNMENU;
}

class QFrame;

// What the parameter page proposes before the user types.
struct TDefautsParametres {
    QDate aujourdhui;
    // The current sheet day.
    QDate journee;
    // The selected article, supplier and invoice; empty when they cannot be read.
    QString code_art;
    QString code_four;
    QString num_facture;
};

// The defaults from the data module's selected rows, `journee` and today.
TDefautsParametres DefautsParametres(const QDate& journee, const QDate& aujourdhui);

// The application's parameter form: never shown itself; the menu borrows its panel P1.
class TFPRNMENU : public QWidget {
    Q_OBJECT
public:
    explicit TFPRNMENU(QWidget* parent = nullptr);
    ~TFPRNMENU() override;

    QFrame* P1() const;

    // Hides every field, fills the defaults, stacks the fields of `type` from the top and
    // focuses its first field.
    void SurPanneau(TTypeDocument type, const TDefautsParametres& defauts);
    // Reads the fields of `type` into `p` (a date that cannot be read keeps its value) and
    // writes "Fait le" back as understood. False when the document must not start: the day of
    // the monthly statements cannot be read.
    bool LireParametres(TTypeDocument type, TParametresEdition& p);

    // The fields that are shown and enabled, top to bottom.
    QList<QWidget*> ChampsActifs() const;

signals:
    // A double click on a line of the model list: print with that model.
    void ModeleChoisi();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    QList<QWidget*> champs() const;
    QWidget* libelle(QWidget* champ) const;

    std::unique_ptr<Ui::FPRNMENU> ui;
};
