#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// What the fuzz targets share: a private folder on a memory file system (under $FUZZ_WORK_DIR,
// else /dev/shm), which is also the data home (QORDA_HOME) so no user setting is touched.
QString DossierFuzz();
// Writes `octets` as the file `nom` of that folder (replacing it); its path.
QString EcrireFichierFuzz(const QString& nom, const QByteArray& octets);
QByteArray Octets(const uint8_t* data, size_t size);
// Stops the run (a finding) with a message.
[[noreturn]] void Constat(const char* quoi);
