/*
 * Lets a file that is not a Jet file pass, and converts a Jet file before it is opened.
 * ProposerConversionAccess() describes the file, refuses it with the text of RefusAccess() or asks
 * the user, then runs ConvertirAccess() with two callbacks onto one TFConvertir window. The first
 * reports the reading and passes on a cancel; the second marks the change to the conversion stage,
 * removes the cancel button and returns a Suite that drives the same window.
 */
#include "UConversionAccess.h"

#include "UCVDialogs.h"
#include "UFConvertir.h"
#include "UImportAccess.h"
#include "UJetLecture.h"

#include <QApplication>
#include <QRegularExpression>

namespace {

// The conversion after the reading advances the same window, table by table.
class Suite final : public IProgression {
public:
    explicit Suite(TFConvertir& f) : m_f(f) {}
    void Init(int maximum, const QString&) override { m_f.Init(maximum); }
    void Avancer(int n) override { m_f.Avancer(n); }

private:
    // Not owned: the window must outlive this object, which is handed over through a unique_ptr.
    TFConvertir& m_f;
};

} // namespace

namespace {

// Why an Access file cannot be converted, in the words of the window; empty when it can.
QString RefusAccess(const TDescriptionAccess& d, const QString& chemin) {
    const QString f = QStringLiteral("Le fichier\r\n%1\r\n").arg(chemin);
    const QString intact = QStringLiteral("\r\n\r\nIl n'a pas été modifié.");
    switch (d.nature) {
    case NatureAccess::Convertible:
        return {};
    case NatureAccess::AutreApplication:
        return f +
               QStringLiteral("est un fichier Access d'une autre application (ni table STOCK ni "
                              "table ARTICLES) : ce n'est pas un fichier du programme précédent, "
                              "il ne peut pas être converti.") +
               intact;
    case NatureAccess::FormatRecent:
        return f +
               QStringLiteral("est un fichier Access d'un format plus récent (Access 2007 ou "
                              "plus récent) que ceux du programme précédent (Access 97 à 2003) : "
                              "il ne peut pas être converti.") +
               intact;
    case NatureAccess::VersionInconnue:
        return f +
               (d.version.isEmpty()
                    ? QStringLiteral("a les tables du programme précédent mais pas de version de "
                                     "structure : la conversion ne peut pas le reprendre.")
                    : QStringLiteral("est un fichier Access du programme précédent, mais de la "
                                     "structure « %1 », que la conversion ne connaît pas.")
                          .arg(d.version)) +
               intact;
    case NatureAccess::Endommage: {
        // The reader's reason without what the sentence already says.
        static const QRegularExpression dejaDit(
            QStringLiteral("^fichier Access endommagé( ou chiffré)?\\s*:?\\s*"));
        QString detail = d.raison;
        // For example, "fichier Access endommagé : (page 12)" loses its opening here and its
        // brackets below, and the message ends with "lu (page 12)."
        detail.remove(dejaDit);
        if (detail.startsWith(u'(') && detail.endsWith(u')')) {
            detail = detail.mid(1, detail.size() - 2);
        }
        return f +
               QStringLiteral("est un fichier Access endommagé, tronqué ou chiffré : il ne peut "
                              "pas être lu%1.")
                   .arg(detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(detail)) +
               intact;
    }
    // These have no wording of their own: the reader's reason follows the file name directly.
    case NatureAccess::Illisible:
    case NatureAccess::PasAccess:
        break;
    }
    return f + d.raison + intact;
}

} // namespace

bool ProposerConversionAccess(const QString& chemin, QWidget* parent) {
    if (GenreFichier(chemin) != TGenreFichier::Jet) {
        return true;
    }
    // What the file is comes first: the question names it, a file that cannot be converted
    // is told at once.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TDescriptionAccess d = DecrireAccess(chemin, [](const QString&, qint64, qint64) {
        // Drawn while the file is read, without taking the user's clicks meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // True lets the reading go on; cancelling is not offered at this stage.
        return true;
    });
    // Qt stacks override cursors, so this must match the set above; it comes before any message
    // box opens.
    QApplication::restoreOverrideCursor();
    if (d.nature != NatureAccess::Convertible) {
        AfficherErreur(RefusAccess(d, chemin), QStringLiteral("Ouvrir"), parent);
        return false;
    }
    QStringList trouve{d.format, QStringLiteral("structure %1").arg(d.version)};
    if (!d.gestion.isEmpty()) {
        trouve << QStringLiteral("gestion %1").arg(d.gestion);
    }
    // Both values go through one arg() call: %1 is filled in its two places, and a "%2" inside the
    // path is left alone, which chained calls would replace.
    const QString texte =
        QStringLiteral("Le fichier\r\n%1\r\nest un fichier Access du programme précédent "
                       "(%2).\r\n\r\nIl va être converti en fichier de gestion de cette "
                       "version ; le fichier Access est gardé tel quel sous le nom "
                       "%1.bak.N.\r\n\r\nConvertir maintenant ?")
            .arg(chemin, trouve.join(QStringLiteral(", ")));
    // Any answer but Ok counts as a refusal; the conversion has not started yet.
    if (Demander(QStringLiteral("Convertir"), texte, QMessageBox::Ok | QMessageBox::Cancel,
                 QMessageBox::Ok, parent) != QMessageBox::Ok) {
        return false;
    }
    TFConvertir f(chemin, parent);
    f.PermettreAnnulation(true);
    TOptionsImport o;
    // Reports the reading; an empty table name gets the general text. The result is false once
    // "Annuler" was pressed, which asks the reader to stop.
    o.avance = [&f](const QString& table, qint64 faites, qint64 total) {
        f.Lecture(table.isEmpty() ? QStringLiteral("Lecture du fichier Access ...")
                                  : QStringLiteral("Lecture de la table %1 ...").arg(table),
                  faites, total);
        return !f.Annule();
    };
    // Ends the part that can be cancelled: the button goes before the tables are converted.
    // Showing 0 of 1 leaves the bar empty until Suite::Init() gives the real maximum.
    o.fenetre = [&f](const QString&) -> std::unique_ptr<IProgression> {
        f.PermettreAnnulation(false);
        f.Lecture(QStringLiteral("Conversion des tables ..."), 0, 1);
        return std::make_unique<Suite>(f);
    };
    const TImportAccess r = ConvertirAccess(chemin, o);
    // Hidden first, so that an error message does not share the screen with a finished progress
    // window.
    f.hide();
    if (r.code == impOk) {
        return true;
    }
    // After a cancel there is nothing to explain to the user; a failure is shown with its reason.
    if (!f.Annule()) {
        AfficherErreur(r.raison, QStringLiteral("Convertir"), parent);
    }
    return false;
}
