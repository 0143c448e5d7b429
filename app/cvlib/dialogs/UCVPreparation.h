#pragma once

class QDialog;
class QWidget;

// Gives every focusable control under `racine` that has no accessible name the text of the label
// that captions it: its buddy label, else the label before it in its row (grid, form or box
// layout). Mnemonic marks, trailing colons and arrows are left out. Names set already stay.
void NommerControles(QWidget* racine);

// Done to every form before it shows: controls named, and a form that asked for more room than
// the screen has is brought within the screen's available area.
void PreparerFormulaire(QDialog& form);
