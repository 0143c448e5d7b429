#pragma once
// The LibreOffice side of the benchmarks that set our PDF output against an office suite: a
// spreadsheet converted to PDF by `soffice --headless`, timed per conversion.

#include <QString>
#include <benchmark/benchmark.h>

// Converts `csv` (';' separated, '"' quoted, UTF-8) to PDF in `dossier` once per iteration of
// `state`, with a profile kept in that folder. Returns the seconds per conversion, or 0 after
// marking `state` skipped (no soffice, or a conversion that failed).
double ConvertirCsvEnPdf(benchmark::State& state, const QString& csv, const QString& dossier);
