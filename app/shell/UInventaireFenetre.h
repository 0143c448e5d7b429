#pragma once

class TFQorda;

// The count, the foodstuffs to watch and the figure of the main window that opens them:
// menu entries under "Mises à Jour" and a button in the status bar, recomputed when the
// sheet's day or the file changes.
void BrancherInventaire(TFQorda& fenetre);
