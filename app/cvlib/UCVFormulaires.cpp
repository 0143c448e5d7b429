/*
 * Gives forms their shared behaviour: stacking fields, moving the focus by keyboard, updating and
 * widening grids, asking for confirmation, starting a calculator and cutting signals before
 * destruction. The functions keep no state of their own and act on the widgets passed in; the
 * confirmation goes through the current dialog services.
 */
#include "UCVFormulaires.h"

#include "UCVDialogs.h"

#include <QHeaderView>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QWidget>

namespace {

bool PeutPrendreFocus(const QWidget* w) {
    // isEnabled already accounts for disabled parents; isVisibleTo the window checks that no
    // parent up to it is hidden, whether or not the window is on screen yet.
    return w != nullptr && w->isEnabled() && !w->isHidden() && !w->window()->isHidden() &&
           w->isVisibleTo(w->window());
}

} // namespace

void EmpilerChamps(int haut, int ecart, const QList<QWidget*>& controles, bool visible) {
    for (QWidget* w : controles) {
        if (w == nullptr) {
            continue;
        }
        // Hidden controls are moved and counted as well, while null entries take no room. From 10
        // with a gap of 5, heights 20 and 30 are placed at 10 and 35.
        w->move(w->x(), haut);
        w->setVisible(visible);
        haut += w->height() + ecart;
    }
    if (visible && !controles.isEmpty() && controles.first() != nullptr) {
        controles.first()->setFocus();
    }
}

bool NaviguerChamps(QWidget* emetteur, int touche, const QList<QWidget*>& controles) {
    const qsizetype index = controles.indexOf(emetteur);
    // The null test matters even with a valid index, since the list itself may hold null entries.
    if (emetteur == nullptr || index < 0) {
        return false;
    }
    const qsizetype n = controles.size();
    QWidget* cible = nullptr;
    if (touche == Qt::Key_Return || touche == Qt::Key_Enter || touche == Qt::Key_Down) {
        for (qsizetype k = 1; k < n && cible == nullptr; ++k) {
            // Starts after the sender and wraps: with 4 fields and the sender at 2, the order is
            // 3, 0, 1. The sender is skipped again below in case it is listed twice.
            QWidget* w = controles.at((index + k) % n);
            if (w != emetteur && PeutPrendreFocus(w)) {
                cible = w;
            }
        }
    } else if (touche == Qt::Key_Up) {
        for (qsizetype i = index - 1; i >= 0 && cible == nullptr; --i) {
            if (PeutPrendreFocus(controles.at(i))) {
                cible = controles.at(i);
            }
        }
    }
    if (cible == nullptr) {
        return false;
    }
    cible->setFocus();
    return true;
}

void MajCellule(QTableWidget* grille, int colonne, int ligne, const QString& texte) {
    if (grille == nullptr || ligne < 0 || colonne < 0 || ligne >= grille->rowCount() ||
        colonne >= grille->columnCount()) {
        return;
    }
    QTableWidgetItem* item = grille->item(ligne, colonne);
    if (item == nullptr) {
        // A cell without an item already reads as empty, so none is created for an empty text.
        if (texte.isEmpty()) {
            return;
        }
        grille->setItem(ligne, colonne, new QTableWidgetItem(texte)); // owned by the grid
        return;
    }
    if (item->text() != texte) {
        item->setText(texte);
    }
}

void AjusterColonnes(QTableView* grille, const QSet<int>& fixes) {
    if (grille == nullptr) {
        return;
    }
    QHeaderView* entete = grille->horizontalHeader();
    const int colonnes = entete->count();
    QList<int> variables;
    int total = 0;
    int visibles = 0;
    for (int c = 0; c < colonnes; ++c) {
        if (entete->isSectionHidden(c)) {
            continue;
        }
        ++visibles;
        // Fixed columns count in the width used, though they receive none of the extra.
        total += entete->sectionSize(c);
        // Sections in the other resize modes are sized by the header or held fixed, so only
        // interactive ones can share the space.
        if (!fixes.contains(c) && entete->sectionResizeMode(c) == QHeaderView::Interactive) {
            variables.append(c);
        }
    }
    if (variables.isEmpty()) {
        return;
    }
    // The row indicator (vertical header) lies outside the viewport, so only the grid lines
    // are taken from the width.
    int largeur = grille->viewport()->width();
    if (grille->showGrid()) {
        largeur -= visibles + 1;
    }
    const int manque = largeur - total;
    // Columns are only ever widened: a grid already full or too wide is left as it is.
    if (manque <= 0) {
        return;
    }
    grille->viewport()->update();
    // The same widths as adding one pixel to each variable column in turn.
    const int k = static_cast<int>(variables.size());
    for (int i = 0; i < k; ++i) {
        // The first columns take the remainder: 11 pixels over 3 columns give 4, 4 and 3, so the
        // whole gap is filled.
        const int ajout = manque / k + (i < manque % k ? 1 : 0);
        if (ajout > 0) {
            entete->resizeSection(variables.at(i), entete->sectionSize(variables.at(i)) + ajout);
        }
    }
    grille->viewport()->update();
}

bool ConfirmerEnregistrement(QWidget* parent) {
    MessageRequest r;
    r.icon = QMessageBox::Question;
    r.title = QStringLiteral("Enregistrer");
    r.text = QStringLiteral(" Voulez-vous confirmer l'enregistrement des modifications    ?     ");
    r.buttons = QMessageBox::Yes | QMessageBox::No;
    // Only an explicit Yes confirms. A dialog service that answers Ok, as DialoguesTexte does for
    // these buttons, counts as a no.
    return Dialogs().message(parent, r) == QMessageBox::Yes;
}

QStringList CalculatricesConnues() {
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
            QStringLiteral("galculator"), QStringLiteral("mate-calc"), QStringLiteral("xcalc")};
}

bool Calculatrice() {
    for (const QString& nom : CalculatricesConnues()) {
        const QString chemin = QStandardPaths::findExecutable(nom);
        if (!chemin.isEmpty()) {
            // Detached, so the calculator outlives the program. The first one found decides the
            // result: if it fails to start, the next names are not tried.
            return QProcess::startDetached(chemin, {});
        }
    }
    return false;
}

void DetacherEnfants(QObject* formulaire) {
    // The search goes through all levels, so fields nested in panels are covered too. Connections
    // between the children themselves stay in place.
    for (QObject* enfant : formulaire->findChildren<QObject*>()) {
        enfant->disconnect(formulaire);
    }
}
