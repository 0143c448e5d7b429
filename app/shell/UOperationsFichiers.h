#pragma once

#include <QString>

class TFQorda;

// The file, user and option operations the main window calls. The window knows only this
// interface; the program installs the implementation that does the work.
class IOperationsFichiers {
public:
    enum Operation {
        NouvelleGestion,
        SauvegarderBase,
        RestaurerBase,
        Options,
        Utilisateurs,
        MotDePasse,
    };

    virtual ~IOperationsFichiers() = default;

    // The opening sequence: opens the window's next file (or the default one) and, on success,
    // ends with TFQorda::ApresOuverture. Does nothing while a file is open.
    virtual void Connecter(TFQorda& fenetre) = 0;
    // Closes the open file (nothing when none is open).
    virtual void Deconnecter(TFQorda& fenetre) = 0;
    // Whether the operation is available; an unavailable one keeps its action disabled.
    virtual bool Disponible(Operation operation) const = 0;
    // Runs an available operation; true when something changed that the window must show.
    virtual bool Executer(TFQorda& fenetre, Operation operation) = 0;
    // Puts the open file back as it was at a restore point; true when it was restored.
    virtual bool RestaurerPoint(TFQorda&, const QString&) { return false; }
};

// Opens files straight through the data module: the file given, else the profile's default
// file; no login, no preparation or conversion, and none of the other operations.
class TOperationsDirectes final : public IOperationsFichiers {
public:
    void Connecter(TFQorda& fenetre) override;
    void Deconnecter(TFQorda& fenetre) override;
    bool Disponible(Operation) const override { return false; }
    bool Executer(TFQorda&, Operation) override { return false; }
};
