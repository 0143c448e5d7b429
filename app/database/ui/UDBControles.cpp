/*
 * Ties single widgets to one field of a dataset's current row, in both directions. Dataset signals
 * lead to Afficher, which each kind of widget implements to show the field; user input goes the
 * other way through ecrireChamp, which puts the dataset in edit state if needed and then sets the
 * field. The shared flag m_ecriture marks a change under way, so that the echo of a write does not
 * redraw the widget, nor a redraw of a memo count as typing. Text an edit box's field refuses
 * stays visible, in red, with its reason.
 */
#include "UDBControles.h"

#include "EDatabaseError.h"
#include "TTable.h"
#include "UCVLectureDate.h"
#include "UCVSaisie.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

TDBLien::TDBLien(QObject* widget, TDataSet* dataset, const QString& champ)
    : QObject(widget), m_dataset(dataset), m_champ(champ) {
    // Every form with a bound box types by the program's rules.
    InstallerSaisieClavier();
    // Without a dataset nothing is connected, and Field() gives null from then on.
    if (!m_dataset) {
        return;
    }
    // Edit() and the field's setters can signal back in the middle of a write; redrawing then
    // would disturb the text and cursor under the user's hands.
    const auto afficher = [this] {
        if (!m_ecriture) {
            Afficher();
        }
    };
    connect(m_dataset, &TDataSet::CurrentChanged, this, afficher);
    connect(m_dataset, &TDataSet::RowsReset, this, afficher);
    connect(m_dataset, &TDataSet::StateChanged, this, afficher);
    connect(m_dataset, &TDataSet::FieldChanged, this, [this, afficher](TField* f) {
        if (f && f->FieldName().compare(m_champ, Qt::CaseInsensitive) == 0) {
            afficher();
        }
    });
}

TField* TDBLien::Field() const {
    return m_dataset && m_dataset->Active() ? m_dataset->FindField(m_champ) : nullptr;
}

// Returns false when there is no active field, when it is read-only, or when the dataset raises
// EDatabaseError, which stops here. The flag is lowered after a caught error too, otherwise the
// widget would no longer follow the dataset.
bool TDBLien::ecrireChamp(const std::function<void(TField&)>& ecrire) {
    TField* f = Field();
    if (!f || f->ReadOnly()) {
        return false;
    }
    m_ecriture = true;
    bool ok = true;
    try {
        // A row already being edited or inserted is left in its state.
        if (m_dataset->state() == TDataSet::dsBrowse) {
            m_dataset->Edit();
        }
        ecrire(*f);
    } catch (const EDatabaseError&) {
        ok = false;
    }
    m_ecriture = false;
    return ok;
}

bool TDBLien::Ecrire(const QVariant& valeur) {
    return ecrireChamp([&valeur](TField& f) { f.SetValue(valeur); });
}

bool TDBLien::EcrireTexte(const QString& texte) {
    return ecrireChamp([&texte](TField& f) { f.SetText(texte); });
}

namespace {
// Upper case without moving the cursor.
bool forcerMajuscules(QLineEdit* e) {
    const QString t = e->text();
    const QString u = t.toUpper();
    // Text already in capitals is left alone, since setText would also clear the undo history.
    if (t == u) {
        return false;
    }
    const int pos = e->cursorPosition();
    e->setText(u);
    e->setCursorPosition(pos);
    return true;
}
} // namespace

TDBEdit::TDBEdit(QLineEdit* edit, TDataSet* dataset, const QString& champ, bool majuscules)
    : TDBLien(edit, dataset, champ), m_edit(edit), m_majuscules(majuscules) {
    // textEdited fires for the user's typing but not for setText, so neither Afficher nor the
    // change to capitals comes back here.
    connect(m_edit, &QLineEdit::textEdited, this, &TDBEdit::saisie);
    connect(m_edit, &QLineEdit::editingFinished, this, [this] {
        if (!m_ecriture) {
            Afficher();
        }
    });
    // Called from each derived constructor, because the base constructor cannot reach the derived
    // Afficher.
    Afficher();
}

void TDBEdit::saisie(const QString& texte) {
    if (m_majuscules && forcerMajuscules(m_edit)) {
        EcrireTexte(m_edit->text());
    } else {
        EcrireTexte(texte);
    }
    // Read after the write, which is what updates the refusal. A null text means nothing was
    // refused; an empty one that is not null still counts as a refusal.
    const TField* f = Field();
    signalerRefus(f && !f->RefusedText().isNull());
}

namespace {
// Why the field refuses what was typed, in the user's words.
QString raisonRefus(const TField* f) {
    if (!f) {
        return QStringLiteral("Valeur refusée");
    }
    switch (f->DataType()) {
    case TFieldType::Date:
        // An empty reason means there is no precise explanation, so the general wording is used.
        return RaisonDateIllisible(f->RefusedText()).isEmpty()
                   ? QStringLiteral("Date refusée")
                   : RaisonDateIllisible(f->RefusedText());
    case TFieldType::Float:
        return QStringLiteral("Nombre invalide : deux décimales au plus");
    case TFieldType::Integer:
    case TFieldType::SmallInt:
        return QStringLiteral("Nombre entier attendu");
    default:
        return QStringLiteral("Valeur refusée");
    }
}
} // namespace

void TDBEdit::signalerRefus(bool refus) {
    // The form's guard keeps its accept button off while a box carries a reason.
    SignalerRefus(m_edit, refus ? raisonRefus(Field()) : QString());
    // The reason above is sent on every call, as it can change while the text stays refused. The
    // colour is handled only on a change: a second refusal in a row would otherwise save red as
    // the normal colour.
    if (refus == m_refus) {
        return;
    }
    m_refus = refus;
    QPalette p = m_edit->palette();
    if (refus) {
        m_couleur = p.color(QPalette::Text);
    }
    p.setColor(QPalette::Text, refus ? QColor(217, 0, 0) : m_couleur);
    m_edit->setPalette(p);
}

void TDBEdit::Afficher() {
    const TField* f = Field();
    if (!f) {
        m_edit->clear();
        return;
    }
    // A refusal counts only while the row is edited or inserted; back in browse state the field's
    // own value returns and the red goes.
    const bool saisie =
        DataSet()->state() == TDataSet::dsEdit || DataSet()->state() == TDataSet::dsInsert;
    // A refused text stays on screen, as typed, until it is mended.
    const QString refuse = saisie ? f->RefusedText() : QString();
    signalerRefus(!refuse.isNull());
    // In order: the refused text, nothing for an empty dataset being browsed, the editable form
    // while editing or focused, else the display form.
    const QString t = !refuse.isNull() ? refuse
                      : (DataSet()->IsEmpty() && !saisie)
                          ? QString()
                          : (saisie || m_edit->hasFocus() ? f->EditText() : f->DisplayText());
    // Setting the length sets the text again, cursor at its end: only when it changes.
    if (f->Size() > 0 && m_edit->maxLength() != f->Size()) {
        m_edit->setMaxLength(f->Size());
    }
    m_edit->setReadOnly(f->ReadOnly());
    if (m_edit->text() != t) {
        m_edit->setText(t);
        // A value shown, not edited, that is wider than its box shows its start, not its end.
        // While a row is edited the cursor stays at the end, where the user goes on typing.
        if (!saisie && !m_edit->hasFocus()) {
            m_edit->setCursorPosition(0);
        }
    }
}

TDBMemo::TDBMemo(QPlainTextEdit* memo, TDataSet* dataset, const QString& champ, bool majuscules)
    : TDBLien(memo, dataset, champ), m_memo(memo), m_majuscules(majuscules) {
    // Unlike textEdited, textChanged also fires for changes made by code, hence the test of
    // m_ecriture in saisie.
    connect(m_memo, &QPlainTextEdit::textChanged, this, &TDBMemo::saisie);
    Afficher();
}

void TDBMemo::saisie() {
    if (m_ecriture) {
        return;
    }
    QString t = m_memo->toPlainText();
    if (m_majuscules && t != t.toUpper()) {
        const int pos = m_memo->textCursor().position();
        m_ecriture = true;
        m_memo->setPlainText(t.toUpper());
        QTextCursor c = m_memo->textCursor();
        // setPlainText puts the cursor back at the start, so its place is restored, held within
        // the new text's length.
        c.setPosition(qMin(pos, int(m_memo->toPlainText().size())));
        m_memo->setTextCursor(c);
        m_ecriture = false;
        t = m_memo->toPlainText();
    }
    EcrireTexte(t);
}

void TDBMemo::Afficher() {
    const TField* f = Field();
    const QString t = f && !(DataSet()->IsEmpty() && DataSet()->state() == TDataSet::dsBrowse)
                          ? f->AsString()
                          : QString();
    if (m_memo->toPlainText() != t) {
        m_ecriture = true;
        m_memo->setPlainText(t);
        m_ecriture = false;
    }
    // With no field to write to, the memo cannot be typed in.
    m_memo->setReadOnly(!f || f->ReadOnly());
}

TDBRadioGroup::TDBRadioGroup(QButtonGroup* groupe, TDataSet* dataset, const QString& champ,
                             const QVariantList& valeurs)
    : TDBLien(groupe, dataset, champ), m_groupe(groupe), m_valeurs(valeurs) {
    connect(m_groupe, &QButtonGroup::idClicked, this, [this](int id) {
        // A button's id is the index of its value: with values A and B, clicking id 1 writes B.
        // Buttons must therefore be numbered from 0 in the order of the values; other ids write
        // nothing.
        if (id >= 0 && id < m_valeurs.size()) {
            Ecrire(m_valeurs[id]);
        }
    });
    Afficher();
}

void TDBRadioGroup::Afficher() {
    const TField* f = Field();
    int choisi = -1;
    if (f && !(DataSet()->IsEmpty() && DataSet()->state() == TDataSet::dsBrowse)) {
        const QVariant v = f->Value();
        for (int i = 0; i < m_valeurs.size() && !v.isNull(); ++i) {
            // The button's value is first converted by the field, so that both sides compare as
            // the field's type. A null field value matches no button.
            if (ComparerValeurs(f->Convertir(m_valeurs[i]), v) == 0) {
                choisi = i;
                break;
            }
        }
    }
    // Nothing checked when the value is none of the buttons'.
    const bool exclusif = m_groupe->exclusive();
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while the buttons are set, then restored.
    m_groupe->setExclusive(false);
    for (QAbstractButton* b : m_groupe->buttons()) {
        b->setChecked(m_groupe->id(b) == choisi);
    }
    m_groupe->setExclusive(exclusif);
}

TDBLookupCombo::TDBLookupCombo(QComboBox* combo, TDataSet* dataset, const QString& champ,
                               TDataSet* liste, const QString& champCle, const QString& champListe)
    : TDBLien(combo, dataset, champ), m_combo(combo), m_liste(liste), m_cle(champCle),
      m_libelle(champListe) {
    if (m_liste) {
        connect(m_liste, &TDataSet::RowsReset, this, &TDBLookupCombo::Remplir);
    }
    // activated fires for the user's choice only, so selecting an item from Afficher writes
    // nothing.
    connect(m_combo, &QComboBox::activated, this, [this](int i) {
        if (i >= 0) {
            Ecrire(m_combo->itemData(i));
        }
    });
    Remplir();
}

void TDBLookupCombo::Remplir() {
    m_ecriture = true;
    m_combo->clear();
    if (m_liste && m_liste->Active()) {
        const TField* cle = m_liste->FindField(m_cle);
        const TField* lib = m_liste->FindField(m_libelle);
        // If either the key or the label field is missing, the loop does not run and the list
        // stays empty. Each item shows the label and carries the key as its data.
        for (int r = 0; cle && lib && r < m_liste->RecordCount(); ++r) {
            m_combo->addItem(m_liste->DisplayTextAt(r, *lib), m_liste->ValueAt(r, *cle));
        }
    }
    m_ecriture = false;
    // Clearing the list lost the selection, so it is found again from the field's value.
    Afficher();
}

void TDBLookupCombo::Afficher() {
    const TField* f = Field();
    int choisi = -1;
    if (f && !(DataSet()->IsEmpty() && DataSet()->state() == TDataSet::dsBrowse)) {
        const QVariant v = f->Value();
        for (int i = 0; i < m_combo->count() && !v.isNull(); ++i) {
            // The first item with an equal key wins. A null value, or one absent from the list,
            // leaves the index at -1, which selects nothing.
            if (ComparerValeurs(m_combo->itemData(i), v) == 0) {
                choisi = i;
                break;
            }
        }
    }
    m_combo->setCurrentIndex(choisi);
}

#include "moc_UDBControles.cpp"
