#pragma once

#include <QDate>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

// What the day's documents read from the open file through the shared print query. A query
// the file refuses gives no rows: the document is still produced.

// Code and designation of every article, in code order.
std::vector<std::pair<int, QString>> LireArticlesImpression();

// A hospitalised person fed at the common table: breakfast, lunch and dinner (absent: NULL).
struct THospitaliseJour {
    QString nom;
    std::optional<int> m1, m2, m4;
};
std::vector<THospitaliseJour> LireHospitalisesJour(const QDate& jour);

// A movement of the day with its article's designation; a value that cannot be read is absent.
struct TMouvementJour {
    int code_art = 0;
    int nat_op = 0;
    std::optional<double> quantite;
    std::optional<double> pu;
    QString designation;
};
std::vector<TMouvementJour> LireMouvementsJour(const QDate& jour);
