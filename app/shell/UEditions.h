#pragma once

class TFQorda;

// Attaches the print menu to the window's two print actions, with every document registered.
void BrancherEditions(TFQorda& fenetre);
