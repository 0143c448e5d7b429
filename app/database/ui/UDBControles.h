#pragma once

#include "TDataSet.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <functional>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// A widget bound to one field of a dataset's current row: the widget shows the field, what the
// user types is written to the field (the dataset goes into edit state on the first change),
// and changes of the field reach the widget. The binder belongs to its widget.
class TDBLien : public QObject {
    Q_OBJECT
public:
    TDBLien(QObject* widget, TDataSet* dataset, const QString& champ);

    TDataSet* DataSet() const { return m_dataset; }
    const QString& Champ() const { return m_champ; }
    TField* Field() const;
    // Shows the field's current value.
    virtual void Afficher() = 0;

protected:
    // Writes the value; false (nothing written) when the dataset refuses it or the value does
    // not convert.
    bool Ecrire(const QVariant& valeur);
    // Writes what the user typed; a text that does not convert stays the field's refused text,
    // so the row cannot be posted with another value than the one on screen.
    bool EcrireTexte(const QString& texte);
    bool m_ecriture = false;

private:
    // Puts the row in edit when browsing and runs `ecrire` on the field, as one user write.
    bool ecrireChamp(const std::function<void(TField&)>& ecrire);

    QPointer<TDataSet> m_dataset;
    QString m_champ;
};

// A line edit. Upper case forced when asked; the length is the field's size. Numbers take "," or
// "." as the decimal separator; a text that is not a valid value of the field shows in red and
// is kept as typed until it is mended.
class TDBEdit : public TDBLien {
    Q_OBJECT
public:
    TDBEdit(QLineEdit* edit, TDataSet* dataset, const QString& champ, bool majuscules = false);
    void Afficher() override;

private:
    void saisie(const QString& texte);
    void signalerRefus(bool refus);
    QLineEdit* m_edit;
    bool m_majuscules;
    bool m_refus = false;
    QColor m_couleur; // the text colour before a refusal
};

// A multi-line edit.
class TDBMemo : public TDBLien {
    Q_OBJECT
public:
    TDBMemo(QPlainTextEdit* memo, TDataSet* dataset, const QString& champ, bool majuscules = false);
    void Afficher() override;

private:
    void saisie();
    QPlainTextEdit* m_memo;
    bool m_majuscules;
};

// A group of radio buttons: the button of id i stands for valeurs[i].
class TDBRadioGroup : public TDBLien {
    Q_OBJECT
public:
    TDBRadioGroup(QButtonGroup* groupe, TDataSet* dataset, const QString& champ,
                  const QVariantList& valeurs);
    void Afficher() override;

private:
    QButtonGroup* m_groupe;
    QVariantList m_valeurs;
};

// A combo box listing the rows of another dataset (`champListe` shown); choosing one writes its
// `champCle` into the field.
class TDBLookupCombo : public TDBLien {
    Q_OBJECT
public:
    TDBLookupCombo(QComboBox* combo, TDataSet* dataset, const QString& champ, TDataSet* liste,
                   const QString& champCle, const QString& champListe);
    void Afficher() override;
    void Remplir();

private:
    QComboBox* m_combo;
    QPointer<TDataSet> m_liste;
    QString m_cle;
    QString m_libelle;
};
