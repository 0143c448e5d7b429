#pragma once

#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

class QWidget;
class TDatabase;
class TSession;
class TTable;
class Tfdb;

// The layout version of the files this program writes.
inline constexpr const char* kVersionCourante = "QORDA-2009-07-26";
// The alias of the data module's connection.
inline constexpr const char* kAliasBase = "DBQORDA2009";

// A long task's progress shown to the user; the window closes when the object goes.
class IProgression {
public:
    virtual ~IProgression() = default;
    virtual void Init(int maximum, const QString& texte) = 0;
    virtual void Avancer(int n) = 0;
};

// What the preparation dialog returns.
struct TPreparation {
    bool accepte = false;
    int organisme = 0;
    QString annee;
    QString fichier; // name only, no folder
};

// What the opening of files asks of the layers above the data module (login, rights and the
// shell's windows). An empty service is skipped: no login, every right, no window.
struct TServicesOuverture {
    std::function<bool(Tfdb&)> IdentifierUtilisateur;
    // Called at the start of every opening: the current user becomes (empty, empty, "A").
    std::function<void()> OublierUtilisateur;
    std::function<bool(const QString& lettres, bool avertir)> AccesAutorise;
    std::function<TPreparation(const QString& dossier)> PreparerDossier;
    std::function<std::unique_ptr<IProgression>()> OuvrirProgression;
    // The "Convertir" window for the file being converted.
    std::function<std::unique_ptr<IProgression>(const QString& ancien)> FenetreConversion;
    // Offers the conversion of a file of the earlier Access-based program before it is opened;
    // false when the file is one and was not converted (the opening then stops). True for any
    // other file.
    std::function<bool(const QString& chemin)> ConvertirAccess;
    // The institution's place name written into a new file's options.
    std::function<QString()> LieuOrganisme;
};

// One connection with its tables: the data module's, or a private one of the conversion.
struct TModuleBase {
    TSession* session = nullptr;
    TDatabase* database = nullptr;
    QVector<TTable*> tables;
};
TModuleBase ModuleDe(Tfdb& module);

// Results of OuvrirBase.
enum ResultatOuverture {
    ouvOuvert = 0,
    ouvLoginRefuse = 1,
    ouvVersion = 2,
    ouvConnexion = 3,
    ouvModule = 4,
    ouvNomFichier = 5,
    ouvEndommage = 6 // SQLite's checks found damage: nothing was opened, nothing told yet
};

// Connects `module` to the file at `chemin`: checks the file's state (a French message for a
// file that cannot be used, except a damaged one, left to the caller), the name and the layout
// version, lets the user log in, then opens every table (one message lists the tables that
// could not open). SQLite's check of the pages runs beside it; `verificationDifferee`: its
// verdict is left to AttendreVerification, so that the caller's own reading goes on beside it.
int OuvrirBase(const TModuleBase& module, const QString& alias, const QString& chemin,
               bool progression, bool login, const std::optional<QString>& version,
               const TServicesOuverture& services = {}, bool verificationDifferee = false);

// The verdict of the page check OuvrirBase started on `db` (waited for): ouvOuvert when the
// file is sound, ouvEndommage when damaged (nothing told: the caller tells it and offers a
// backup), ouvConnexion once the reason was told (another program holds it).
int AttendreVerification(TDatabase& db);

// The database password of the installation (SQLite files carry none; kept for the
// connection's login parameters). Never shown or logged.
QString MotDePasseBase();
