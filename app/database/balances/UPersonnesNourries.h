#pragma once

// The persons fed of a day from its lunch and dinner headcounts: their sum, halved when both
// meals were served (the same people eat twice), truncated to an integer.
inline int PersonnesNourries(double dejeuner, double diner) {
    const int k = (dejeuner != 0 && diner != 0) ? 2 : 1;
    return static_cast<int>((dejeuner + diner) / k);
}

// The same, rounded to the nearest integer with ties to the even one (monthly statements).
inline int PersonnesNourriesArrondi(int dejeuner, int diner) {
    const int n = dejeuner + diner;
    if (dejeuner == 0 || diner == 0) {
        return n;
    }
    const int q = n / 2;
    return (n % 2 == 0) ? q : q + q % 2;
}
