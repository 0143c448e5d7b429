#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

class QWidget;
class TTable;

// What the day's menu editors share: the meal names, the day's SQL condition and filter, and
// the check of the menu texts against their column.

// "PETIT DEJEUNER", "DEJEUNER", "GOUTER", "DINER" for meals 1..4; empty outside.
QString NomRepas(int repas);

// "year(date_menu)=Y and month(date_menu)=M and day(date_menu)=D".
QString ConditionJourMenu(const QDate& jour);

// The menu, headcount and hospitalised-staff datasets of the data module show only `jour`
// (the main window keeps them so; the editors make sure of it before reading a current row).
void FiltrerMenusDuJour(const QDate& jour);
// Moves `menus` to the day's row; false when the day has none (or the table cannot be read).
bool TrouverMenuJour(TTable& menus, const QDate& jour);

// The texts (caption, text) that are longer than `taille`: a message names each and false is
// returned, so the caller keeps the form open with everything typed.
bool VerifierLongueurMenus(const QList<QPair<QString, QString>>& textes, int taille,
                           QWidget* parent);

// The size of a menu text column of menu_menu (250 when it cannot be read).
int TailleMenu();
