#pragma once

#include <QString>

class QWidget;
class Tfdb;

// The restore points of the file open in the data module, as the windows make them. A point
// that cannot be made is told once per opening of the file; the work goes on.
namespace PointsRestauration {

// The label of the point made before the first write after an opening.
inline const QString kPremiereModification = QStringLiteral("Première modification");

// Makes a point of the open file just before its first write (called at each opening).
void ArmerPremiereEcriture(Tfdb& module);

// A point of the open file before a whole-file operation. It also stands for the first write's
// point when none was made yet.
void AvantOperation(Tfdb& module, const QString& operation, QWidget* parent = nullptr);

} // namespace PointsRestauration
