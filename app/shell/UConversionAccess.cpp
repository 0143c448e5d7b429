/*
 * Asks the user, then converts an Access file while one TFConvertir window shows both phases.
 * ConvertirAccess reports its reading through the avance callback and gets from fenetre the
 * progress object for the conversion that follows. Both callbacks refer to the local window, which
 * outlives the call.
 */
#include "UConversionAccess.h"

#include "UCVDialogs.h"
#include "UFConvertir.h"
#include "UImportAccess.h"
#include "UJetLecture.h"

namespace {

// The conversion after the reading advances the same window, table by table.
class Suite final : public IProgression {
public:
    explicit Suite(TFConvertir& f) : m_f(f) {}
    void Init(int maximum, const QString&) override { m_f.Init(maximum); }
    void Avancer(int n) override { m_f.Avancer(n); }

private:
    TFConvertir& m_f;
};

} // namespace

bool ProposerConversionAccess(const QString& chemin, QWidget* parent) {
    if (GenreFichier(chemin) != TGenreFichier::Jet) {
        return true;
    }
    // A single arg() fills both %1 markers with the path.
    const QString texte =
        QStringLiteral("Le fichier\r\n%1\r\nest un fichier Access du programme précédent.\r\n\r\n"
                       "Il va être converti en fichier de gestion de cette version ; le fichier "
                       "Access est gardé tel quel sous le nom %1.bak.N.\r\n\r\nConvertir "
                       "maintenant ?")
            .arg(chemin);
    if (Demander(QStringLiteral("Convertir"), texte, QMessageBox::Ok | QMessageBox::Cancel,
                 QMessageBox::Ok, parent) != QMessageBox::Ok) {
        return false;
    }
    TFConvertir f(chemin, parent);
    f.PermettreAnnulation(true);
    TOptionsImport o;
    // Lecture processes pending events, so a click on the cancel button is already seen by the
    // Annule() returned here.
    o.avance = [&f](const QString& table, qint64 faites, qint64 total) {
        f.Lecture(table.isEmpty() ? QStringLiteral("Lecture du fichier Access ...")
                                  : QStringLiteral("Lecture de la table %1 ...").arg(table),
                  faites, total);
        return !f.Annule();
    };
    o.fenetre = [&f](const QString&) -> std::unique_ptr<IProgression> {
        // From here on cancelling is no longer offered, and the bar restarts at zero before Suite
        // drives it.
        f.PermettreAnnulation(false);
        f.Lecture(QStringLiteral("Conversion des tables ..."), 0, 1);
        return std::make_unique<Suite>(f);
    };
    const TImportAccess r = ConvertirAccess(chemin, o);
    f.hide();
    if (r.code == impOk) {
        return true;
    }
    // A cancelled reading ends without a message; the user already knows.
    if (!f.Annule()) {
        AfficherErreur(r.raison, QStringLiteral("Convertir"), parent);
    }
    return false;
}
