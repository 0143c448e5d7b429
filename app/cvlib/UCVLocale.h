#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <array>

// The program's own regional conventions. Every number and date the program writes, parses or
// puts into SQL goes through these, so they have one form whatever the desktop's settings are.
// The desktop's regional settings themselves are never changed.
struct TFormatsProgramme {
    QChar separateurDecimal = QLatin1Char('.');
    QChar separateurMilliers = QChar(0x00A0); // no-break space
    QString symboleMonnaie = QStringLiteral("\u20AC");
    int decimalesMonnaie = 2;
    QChar separateurDate = QLatin1Char('/');
    QString formatDateCourte = QStringLiteral("dd/MM/yyyy");
    QString formatDateLongue = QStringLiteral("dddd d MMMM yyyy");
    QChar separateurHeure = QLatin1Char(':');
    QString formatHeureCourte = QStringLiteral("hh:mm");
    QString formatHeureLongue = QStringLiteral("hh:mm:ss");
    std::array<QString, 12> moisCourts;
    std::array<QString, 12> moisLongs;
};

// The conventions in force (filled on first use and by InitialiserLocale).
const TFormatsProgramme& FormatsProgramme();

// Installs Qt's own French texts (standard buttons, file dialogs) once per application; false
// when there is no application or the catalogue is not installed.
bool ChargerTraductionsQt();
// Sets the program's conventions: Qt's French texts, ForcerPointDecimal, the French keyboard, the
// formats above.
void InitialiserLocale();
// Makes the program's default locale one with "." as decimal separator and no grouping, so
// Qt's own number conversions (widgets, QLocale()) agree with ours. Only the program is affected.
void ForcerPointDecimal();

// Switches the keyboard to the layout of `langue` ("FR", "AR", "EN", or a layout identifier
// such as "0000040c" or an XKB layout name), on X11 and only among the layouts the user has
// configured. Does nothing elsewhere; never fails.
void ChangerClavier(const QString& langue);
// The XKB layout names that stand for `langue`, most likely first.
QStringList DispositionsClavier(const QString& langue);
// The XKB group (0-based) of the first of `dispositions` in the "layout:" line of
// `setxkbmap -query`'s output; -1 when none is configured.
int GroupeDisposition(const QString& sortieQuery, const QStringList& dispositions);

// Month names, 1 = January; empty text outside 1..12.
QString NomMoisCourt(int mois);
QString NomMoisLong(int mois);
// The Arabic month names, January to December.
const std::array<QString, 12>& NomsMoisArabes();

// Formats `jour` with the tokens d, dd, ddd, dddd (the desktop's day names), M, MM, MMM, MMMM
// (the program's month names), yy, yyyy; text between single quotes is copied ('' gives a quote).
QString FormaterDate(const QString& format, const QDate& jour);
// "dd/mm/yyyy" and the long form "dddd d MMMM yyyy".
QString DateCourte(const QDate& jour);
QString DateLongue(const QDate& jour);
// Reads a typed date with the program's one date reader (LireDateSaisie). Invalid date when
// unreadable.
QDate TexteEnDate(const QString& texte);
// "hh:mm" and "hh:mm:ss".
QString HeureCourte(const QTime& heure);
QString HeureLongue(const QTime& heure);

// `valeur` rounded to `decimales` with "." and, when `milliers`, no-break spaces between groups
// of three digits.
QString FormaterNombre(double valeur, int decimales, bool milliers = false);
// Reads a number written with "." (blanks and no-break spaces between digits ignored).
double TexteEnNombre(const QString& texte, bool* ok = nullptr);
// A currency amount: the value with groups, a blank, then the symbol ("-1 234.50 €").
QString FormaterMonnaie(double valeur);
