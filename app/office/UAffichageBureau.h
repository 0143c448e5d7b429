#pragma once

#include <QDate>
#include <QString>

#include <functional>

// How a finished office document reaches the user: saved under a clear name in the user's
// documents folder, then opened with the desktop's default application.

// A free file name in `dossier` for the document `titre` of the day `jour`: the title and day
// with characters that file systems refuse replaced, never the name of an existing file (" (2)",
// " (3)", … are added).
QString NomDocumentLibre(const QString& dossier, const QString& titre, const QDate& jour,
                         const QString& extension);

// The user's documents folder (created when missing).
QString DossierDocuments();

// Opens a file with the desktop's application; true when one took it. Tests replace it so no
// application is started; an empty function restores the desktop's.
using TOuvreurBureau = std::function<bool(const QString& fichier)>;
void DefinirOuvreurBureau(TOuvreurBureau ouvreur);
bool OuvrirSurBureau(const QString& fichier);

// Opens `fichier`; when no application takes it, tells the user where it is.
void MontrerDocument(const QString& fichier);
