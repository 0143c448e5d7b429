#pragma once

#include <QDate>
#include <QString>

// A sample management year made from the template, for trying the program, tests and
// benchmarks: the organisation's foodstuffs with opening stock, suppliers with valid bank keys,
// a year of entries and exits per meal that never drive a stock below zero, menus, headcounts,
// the hospitalised staff lists and monthly invoices. The same parameters give the same file.
// Not part of the program: `qorda-cli demo`, tests and benchmarks link it.
struct ParametresDemo {
    int annee = QDate::currentDate().year();
    int organisme = 2;
    // Number of foodstuffs kept from the organisation's list (0: all of them).
    int articles = 0;
    int mouvements = 10000;
    quint32 graine = 1;
};

// Writes the file at `chemin` (replacing it) from the template `modele`. Returns an empty text
// on success, else what went wrong (the file is then removed).
QString CreerDossierDemo(const QString& chemin, const ParametresDemo& p, const QString& modele);
