#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class QObject;
class QTableView;
class QTableWidget;
class QWidget;

// Small operations shared by the forms.

// Stacks the controls from `haut` down, `ecart` pixels apart, showing or hiding them; when
// shown, the first one gets the focus.
void EmpilerChamps(int haut, int ecart, const QList<QWidget*>& controles, bool visible);

// Keyboard navigation through a fixed list of fields: Enter/Return or Down moves to the next
// field that can take the focus (wrapping from the last to the first), Up to the previous one
// (no wrap). A field can take the focus when it and all its parents are enabled and not hidden.
// True when the focus was moved.
bool NaviguerChamps(QWidget* emetteur, int touche, const QList<QWidget*>& controles);

// Sets the text of a cell (column, row), only when it differs, so an unchanged cell is not
// repainted.
void MajCellule(QTableWidget* grille, int colonne, int ligne, const QString& texte);

// Widens the visible columns whose index is not in `fixes`, one pixel each in turn, until the
// columns fill the grid's width (less one pixel per grid line when the grid is drawn). Nothing
// happens when every column is fixed.
void AjusterColonnes(QTableView* grille, const QSet<int>& fixes = {});

// Asks whether to save the changes; true for Yes.
bool ConfirmerEnregistrement(QWidget* parent = nullptr);

// The desktop calculators looked for, in order.
QStringList CalculatricesConnues();
// Starts the first desktop calculator found on the PATH; true when one was started.
bool Calculatrice();

// Cuts every connection from the form's children to the form. A form calls it first in its
// destructor: its children are deleted after it, and a focused box that loses its focus then
// emits (editingFinished, textChanged) into a form whose members are gone.
void DetacherEnfants(QObject* formulaire);
