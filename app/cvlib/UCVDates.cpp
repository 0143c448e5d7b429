#include "UCVDates.h"

QDate PremierJourMois(const QDate& jour) {
    if (!jour.isValid()) {
        return {};
    }
    return QDate(jour.year(), jour.month(), 1);
}

QDate DernierJourMois(const QDate& jour) {
    if (!jour.isValid()) {
        return {};
    }
    // The Gregorian calendar's own length: a plain "divisible by 4" rule would ask for
    // 29 February of century years such as 2100, a day that does not exist.
    return QDate(jour.year(), jour.month(), jour.daysInMonth());
}

QDate DebutSemaine(const QDate& jour) {
    if (!jour.isValid()) {
        return {};
    }
    // dayOfWeek: Monday 1 .. Sunday 7, so Sunday goes back 0 days and Saturday 6.
    return jour.addDays(-(jour.dayOfWeek() % 7));
}

QDate FinSemaine(const QDate& jour) {
    const QDate debut = DebutSemaine(jour);
    return debut.isValid() ? debut.addDays(6) : QDate();
}
