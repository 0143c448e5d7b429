#pragma once

// The persons fed of one day from its lunch and dinner headcounts: their sum, halved when both
// meals were served (the same people eat twice), truncated to an integer. Every screen and document
// takes the figure from here, so that one day's cost per person is the same wherever it is printed.
// A span of days (a month, the year) feeds the sum of its days' figures, never this rule applied to
// its summed headcounts.
inline int PersonnesNourries(double dejeuner, double diner) {
    const int k = (dejeuner != 0 && diner != 0) ? 2 : 1;
    return static_cast<int>((dejeuner + diner) / k);
}
