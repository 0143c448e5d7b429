#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace Ui {
class FCORVANTA_PRNMENU;
}

class QListWidgetItem;
class TCorvanta_Print;

// One line of the document list: type 0 is a separator line.
struct TCorvanta_Document {
    int type = 0;
    QString titre_fr;
    QString titre_ar;
    // The parameter panel (may be absent) and the parent it goes back to when hidden.
    QPointer<QWidget> panneau;
    QPointer<QWidget> parent_origine;
    // The language chosen when it was printed: 0 French, 1 Arabic.
    int langue = 0;

    // The title in `langue`; the French one stands in for a missing Arabic title.
    QString Titre(int langue) const;
};

// The menu's form: the list page, the language choice, the parameter page with its title
// strip and button strip. Driven by its controller.
class TFCORVANTA_PRNMENU : public QDialog {
    Q_OBJECT
public:
    TFCORVANTA_PRNMENU(TCorvanta_Print& controleur, QWidget* parent = nullptr);
    ~TFCORVANTA_PRNMENU() override;

    // The line text of the entry numbered `numero` (0 for a separator).
    static QString TexteLigne(const TCorvanta_Document& doc, int numero, int langue);

    void ConstruireListe();
    void Suivant();
    void Precedent();
    void Imprimer();
    void MontrerLangues(bool visible);
    void ChoisirLangue(int langue);
    int LangueChoisie() const;
    void SelectionnerLigne(int ligne);
    // The parameter page is where the panels are shown.
    QWidget* PageParametres() const;
    bool SurPageParametres() const;
    // All five buttons; "<< Précédent" stays off when the menu opened on a chosen document.
    void ActiverBoutons(bool actifs);

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    TCorvanta_Document* documentChoisi() const;
    void montrerPageListe(bool liste);

    TCorvanta_Print& m_controleur;
    std::unique_ptr<Ui::FCORVANTA_PRNMENU> ui;
};

// The generic document menu: entries added by the application, two callbacks (a panel was
// shown; print this entry), and the form.
class TCorvanta_Print {
public:
    using Rappel = std::function<void(TCorvanta_Document&)>;

    TCorvanta_Print(Rappel surPanneau, Rappel surImpression, QWidget* parent = nullptr);
    ~TCorvanta_Print();
    TCorvanta_Print(const TCorvanta_Print&) = delete;
    TCorvanta_Print& operator=(const TCorvanta_Print&) = delete;

    void AjouterDocument(int type, const QString& titre_fr, QWidget* panneau = nullptr,
                         const QString& titre_ar = QString());
    // Hides every panel and hands it back to its home parent.
    void MasquerPanneaux();
    // Runs the menu: `langue` 1 Arabic, otherwise French; the language choice shows only when
    // `langue` >= 0. A `type` other than 0 is preselected: printed at once when it has no
    // panel, else the form opens on its parameter page.
    void Executer(int type, int langue);

    const std::vector<std::unique_ptr<TCorvanta_Document>>& Documents() const {
        return m_documents;
    }
    TFCORVANTA_PRNMENU& Forme() { return *m_forme; }
    int Langue() const { return m_langue; }
    bool Preselection() const { return m_preselection; }

private:
    friend class TFCORVANTA_PRNMENU;
    void montrerPanneau(TCorvanta_Document& doc);
    // Runs the print callback; a failure inside it is swallowed.
    void imprimer(TCorvanta_Document& doc);

    Rappel m_surPanneau;
    Rappel m_surImpression;
    std::vector<std::unique_ptr<TCorvanta_Document>> m_documents;
    int m_langue = 0;
    bool m_preselection = false;
    std::unique_ptr<TFCORVANTA_PRNMENU> m_forme;
};
