#pragma once

class QWidget;
class TEtat;
class TPagesEtat;

// Shows the report in a new preview window and returns when the window is closed.
void LancerEtat(TEtat& etat, QWidget* parent = nullptr);

// Prints the page store's range on the current printer (the printer list's current entry,
// else the system's default), one job per copy; the number of jobs sent. Says so when there is
// no printer to print on.
int ImprimerEtat(TPagesEtat& pages, QWidget* parent = nullptr);
