/*
 * Manages the user list in a dialog: add, modify, delete and set a password. The names, stored
 * passwords and rights letters are three parallel lists in m_liste, and a user's index is the same
 * in each and equals the row in LVUsers. Each operation changes m_liste and then calls Afficher to
 * rebuild the rows. The changes stay in the dialog's own list, and Accepter closes it as accepted
 * or rejected according to the user's answer.
 */
#include "UFUserList.h"

#include "UCVDialogs.h"
#include "UFUpdateUser.h"
#include "UMotDePasse.h"
#include "ui_UFUserList.h"

#include <QHeaderView>
#include <QShortcut>

namespace {

// Ignores spaces and case, so " a " counts as an administrator too.
bool EstAdministrateur(const QString& lettre) {
    return lettre.trimmed().toUpper() == QLatin1String("A");
}

} // namespace

TFUserList::TFUserList(TListeUtilisateurs liste, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::FUserList>()), m_liste(std::move(liste)) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("FUserList"));
    ui->LVUsers->header()->resizeSection(0, 220);
    ui->LVUsers->header()->resizeSection(1, 80);
    ui->BAjouter->setShortcut(QKeySequence(Qt::Key_Insert));
    ui->BModifier->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    ui->BSupprimer->setShortcut(QKeySequence(Qt::Key_Delete));
    connect(ui->BAjouter, &QPushButton::clicked, this, &TFUserList::Ajouter);
    connect(ui->BModifier, &QPushButton::clicked, this, &TFUserList::Modifier);
    connect(ui->BSupprimer, &QPushButton::clicked, this, &TFUserList::Supprimer);
    connect(ui->BMotDePasse, &QPushButton::clicked, this, &TFUserList::MotDePasse);
    connect(ui->BAccept, &QPushButton::clicked, this, &TFUserList::Accepter);
    connect(ui->BAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->LVUsers, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (m_liste.noms.isEmpty()) {
            Ajouter();
        } else {
            Modifier();
        }
    });
    Afficher(0);
}

TFUserList::~TFUserList() = default;

// Rebuilds the rows in list order, which Selection relies on to turn a row into an index. The
// requested selection is clamped: after deleting index 2 of three users, n is 2 and row 1 is
// selected. An empty list selects nothing and disables the three buttons that need a user.
void TFUserList::Afficher(int selection) {
    ui->LVUsers->clear();
    for (int i = 0; i < m_liste.noms.size(); ++i) {
        // Only whether there is a password shows, never the stored value.
        auto* item = new QTreeWidgetItem(ui->LVUsers, {m_liste.noms[i], m_liste.priorites[i],
                                                       m_liste.motsDePasse[i].trimmed().isEmpty()
                                                           ? QStringLiteral("~")
                                                           : QStringLiteral("Oui")});
        (void)item;
    }
    const int n = int(m_liste.noms.size());
    if (n > 0) {
        ui->LVUsers->setCurrentItem(ui->LVUsers->topLevelItem(qBound(0, selection, n - 1)));
    }
    ui->BModifier->setEnabled(n > 0);
    ui->BSupprimer->setEnabled(n > 0);
    ui->BMotDePasse->setEnabled(n > 0);
}

int TFUserList::Selection() const {
    QTreeWidgetItem* item = ui->LVUsers->currentItem();
    return item ? ui->LVUsers->indexOfTopLevelItem(item) : -1;
}

int TFUserList::NombreAdministrateurs() const {
    int n = 0;
    for (const QString& p : m_liste.priorites) {
        n += EstAdministrateur(p) ? 1 : 0;
    }
    return n;
}

void TFUserList::Ajouter() {
    // When there is no administrator yet, as with the very first user, the new one is forced to
    // "A".
    TFUpdateUser dlg(QString(), QStringLiteral("A"), NombreAdministrateurs() == 0, this);
    if (Dialogs().execForm(dlg) != QDialog::Accepted) {
        return;
    }
    const QString nom = dlg.Nom();
    for (const QString& n : m_liste.noms) {
        // A name already present, whatever its case, leaves the list unchanged.
        if (n.trimmed().compare(nom, Qt::CaseInsensitive) == 0) {
            return;
        }
    }
    m_liste.noms << nom;
    // An empty entry means no password yet; it must be added all the same to keep the three lists
    // aligned.
    m_liste.motsDePasse << QString();
    m_liste.priorites << dlg.Priorite();
    Afficher(int(m_liste.noms.size()) - 1);
}

void TFUserList::Modifier() {
    const int i = Selection();
    if (i < 0) {
        return;
    }
    const int admins = NombreAdministrateurs();
    // Keeps at least one administrator: with a single "A" user, editing that user locks the
    // letter, while with two either may be changed.
    const bool forcer = admins == 0 || (admins == 1 && EstAdministrateur(m_liste.priorites[i]));
    TFUpdateUser dlg(m_liste.noms[i], m_liste.priorites[i], forcer, this);
    if (Dialogs().execForm(dlg) != QDialog::Accepted) {
        return;
    }
    const QString nom = dlg.Nom();
    for (int k = 0; k < m_liste.noms.size(); ++k) {
        // The user's own row is skipped, so the rights can change while the name stays the same.
        if (k != i && m_liste.noms[k].trimmed().toUpper() == nom.toUpper()) {
            return;
        }
    }
    m_liste.noms[i] = nom;
    m_liste.priorites[i] = dlg.Priorite();
    Afficher(i);
}

void TFUserList::Supprimer() {
    const int i = Selection();
    if (i < 0) {
        return;
    }
    // The only administrator cannot be deleted while others remain, but a sole remaining user can
    // be, which leaves an empty list.
    if (EstAdministrateur(m_liste.priorites[i]) && NombreAdministrateurs() == 1 &&
        m_liste.noms.size() > 1) {
        Dialogs().message(this, {QMessageBox::Information, QStringLiteral("Information"),
                                 QStringLiteral("Il y a un seul utilisateur de priorité \" A \", "
                                                "vous ne pouvez pas le supprimer."),
                                 QMessageBox::Ok, QMessageBox::Ok});
        return;
    }
    if (Dialogs().message(this, {QMessageBox::Question, QStringLiteral("Confirmation"),
                                 QStringLiteral(" Voulez-vous  Confirmer la Suppression de "
                                                "l'Utilisateur ") +
                                     m_liste.noms[i] + QStringLiteral("  ? "),
                                 QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel}) !=
        QMessageBox::Ok) {
        return;
    }
    // All three lists lose the same index, or the later users would take over a neighbour's
    // password and rights. Afficher(i) then selects the user who moved into the gap, or the new
    // last one.
    m_liste.noms.removeAt(i);
    m_liste.motsDePasse.removeAt(i);
    m_liste.priorites.removeAt(i);
    Afficher(i);
}

void TFUserList::MotDePasse() {
    const int i = Selection();
    if (i < 0) {
        return;
    }
    const auto nouveau = SaisirNouveauMotDePasse(m_liste.motsDePasse[i], m_liste.noms[i], this);
    // No result means no new password was given, and the stored one stays. Otherwise only the
    // output of HacherMotDePasse enters the list, not the typed text.
    if (nouveau) {
        m_liste.motsDePasse[i] = HacherMotDePasse(*nouveau);
        Afficher(i);
    }
}

// Answering No does not return to the list: it closes the dialog as rejected, just as BAnnuler
// does.
void TFUserList::Accepter() {
    if (Dialogs().message(this, {QMessageBox::Question, QStringLiteral("Enregistrer"),
                                 QStringLiteral(" Voulez-vous confirmer l'enregistrement des "
                                                "modifications    ?     "),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton}) ==
        QMessageBox::Yes) {
        accept();
    } else {
        reject();
    }
}

#include "moc_UFUserList.cpp"
