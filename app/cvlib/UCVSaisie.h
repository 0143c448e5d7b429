#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QWidget;

// The program's typing rules, for every window at once, installed once per application (again
// is harmless): whichever way the keyboard brings the focus into a box (Tab, Shift+Tab, Enter,
// the arrows, a mnemonic), its whole text is selected, so what is typed replaces it; the
// window's shortcuts win over a box's own keys (Ctrl+U reaches "Modifier", not the box); Enter
// on a focused button presses it; F1 opens the guide at the page of the window in front; the
// control holding the focus wears a clear ring.
void InstallerSaisieClavier();

// The dynamic property a box carries while its text cannot be stored: the French reason.
inline constexpr char kProprieteRefus[] = "saisieRefusee";

// Marks `box` as holding a text that cannot be stored (`raison`, French) or, with an empty
// reason, as accepted; the guard of its window follows.
void SignalerRefus(QLineEdit* box, const QString& raison);
// An unbound box that holds a date: read with the program's date reader as it is typed.
void SurveillerDate(QLineEdit* box);

// Keeps a form's accept button disabled while one of its boxes holds a text that cannot be
// stored (a bound box whose field refuses it, or a date box whose date cannot be read), and shows
// the French reason beside that box. The form enables and disables the button as before; the
// guard only keeps it off while something is refused. Owned by the form.
class TGardeSaisies : public QObject {
    Q_OBJECT
public:
    TGardeSaisies(QWidget* form, QAbstractButton* accepter);

    // No box holds a refused text.
    bool Valide() const;
    // The reason shown beside `box`, empty when it is accepted.
    QString Raison(const QLineEdit* box) const;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void verifier();
    void placer(QLineEdit* box, QLabel* raison) const;
    QLabel* raisonDe(QLineEdit* box);

    QWidget* m_form;
    QPointer<QAbstractButton> m_accepter;
    bool m_voulu = true;
    bool m_dansGarde = false;
};
