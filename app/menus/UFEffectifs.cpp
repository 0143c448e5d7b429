/*
 * Shows and saves one day's headcounts and its four menu texts in a single dialog. The two halves
 * travel differently: the menu boxes are bound to the current menu_menu row, while the counts are
 * copied into the grid by a query when the form is built and written to menu_effect when OK is
 * pressed. EditerEffectifs prepares the menu row before the form exists, since the constructor
 * binds to it. Esc from the grid, a menu box or the form itself ends in the same question about
 * abandoning.
 */
#include "UFEffectifs.h"

#include "ui_UFEffectifs.h"

#include "UCVDialogs.h"
#include "UCVLocale.h"
#include "UDB.h"
#include "UDBControles.h"
#include "UGrilleEffectifs.h"
#include "UMenusCommun.h"

#include <QKeyEvent>

TFEffectifs::TFEffectifs(const QDate& jour, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::FEffectifs>()), m_jour(jour) {
    ui->setupUi(this);
    ui->LabelTitre->setText(QStringLiteral("Effectifs de la Journée du ") + DateCourte(jour));
    QStringList libelles;
    // Without a category list the grid gets no category rows, only its totals row.
    if (const TListeCategories* l = fdb->ListeCategories.get()) {
        for (int i = 0; i < l->Count(); ++i) {
            libelles << l->Item(i)->lib_fr;
        }
    }
    // The rows must exist before LireEffectifs runs: SetEffectif does nothing for a cell that is
    // not there.
    ui->SG1->Preparer(libelles);
    LireEffectifs();
    QPlainTextEdit* memos[] = {ui->DBMemo1, ui->DBMemo2, ui->DBMemo3, ui->DBMemo4};
    for (int m = 0; m < 4; ++m) {
        new TDBMemo(memos[m], &fdb->db_menu_menu, QStringLiteral("menu%1").arg(m + 1));
        // The filter sees a key before the memo does, which lets Esc reach Abandonner from inside
        // the text.
        memos[m]->installEventFilter(this);
        // Tab goes on to the next menu and to "Accepter": a menu holds no tab character.
        memos[m]->setTabChangesFocus(true);
    }
    connect(ui->SG1, &TGrilleEffectifs::Echap, this, &TFEffectifs::Abandonner);
    connect(ui->BOk, &QPushButton::clicked, this, &TFEffectifs::BOkClick);
    connect(ui->BAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    ui->SG1->setFocus();
    if (ui->SG1->NombreCategories() > 0) {
        ui->SG1->setCurrentCell(0, 1);
    }
    // Taken last, once the counts are read and the memos bound, so that loaded values do not pass
    // for typed ones.
    m_initial = Contenu();
}

// One entry per category and meal, then the four texts: 5 categories give 5 x 4 + 4 = 24 entries.
// Counts go through Effectif, so a blank cell and a typed 0 compare equal, as do "07" and "7".
QStringList TFEffectifs::Contenu() const {
    QStringList c;
    for (int i = 0; i < ui->SG1->NombreCategories(); ++i) {
        for (int m = 1; m <= 4; ++m) {
            c << QString::number(ui->SG1->Effectif(i, m));
        }
    }
    for (const QPlainTextEdit* memo : {ui->DBMemo1, ui->DBMemo2, ui->DBMemo3, ui->DBMemo4}) {
        c << memo->toPlainText();
    }
    return c;
}

void TFEffectifs::Abandonner() {
    // The cell being typed counts too.
    ui->SG1->ValiderSaisie();
    if (Contenu() != m_initial &&
        Demander(QStringLiteral("Effectifs"),
                 QStringLiteral("Abandonner les effectifs et les menus tapés ?"),
                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) != QMessageBox::Yes) {
        // Esc in a cell closed its editor, so a refusal to abandon reopens it on the same cell.
        ui->SG1->setFocus();
        ui->SG1->EditerCourante();
        return;
    }
    reject();
}

// QDialog would answer Esc by rejecting at once; it is caught here so that the question is asked
// first.
void TFEffectifs::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Abandonner();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Defined here because unique_ptr needs the complete Ui::FEffectifs to destroy it, and the header
// only declares that class.
TFEffectifs::~TFEffectifs() = default;

TGrilleEffectifs* TFEffectifs::Grille() const {
    return ui->SG1;
}

bool TFEffectifs::eventFilter(QObject* objet, QEvent* event) {
    // Esc in a menu box closes the form, as everywhere else in it.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        Abandonner();
        return true;
    }
    return QDialog::eventFilter(objet, event);
}

void TFEffectifs::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The grid's cells are always being edited, the first one too.
    ui->SG1->EditerCourante();
}

// Fills the grid from the day's menu_effect rows. A NULL or 0 count leaves its cell blank, and a
// row whose category is not in the list is skipped.
void TFEffectifs::LireEffectifs() {
    const TListeCategories* l = fdb->ListeCategories.get();
    TQuery* q = fdb->GetQuery(QStringLiteral(" select * from menu_effect where ") +
                              ConditionJourMenu(m_jour) + QStringLiteral(" order by code_categ"));
    if (!q || !l) {
        fdb->FreeQuery(q);
        return;
    }
    for (q->First(); !q->Eof(); q->Next()) {
        // Caught row by row: one unreadable row does not stop the following ones from loading.
        try {
            const TCategorie* c =
                l->ParCode(q->FieldByName(QStringLiteral("code_categ")).AsInteger());
            if (!c) {
                continue;
            }
            for (int m = 1; m <= 4; ++m) {
                const TField& f = q->FieldByName(QStringLiteral("m%1").arg(m));
                if (!f.IsNull() && f.AsInteger() != 0) {
                    ui->SG1->SetEffectif(c->position, m, f.AsInteger());
                }
            }
        } catch (const std::exception&) {
        }
    }
    fdb->FreeQuery(q);
}

// Updates or adds one menu_effect row per category. With no stored row, counts 12, 0, 0, 0 append
// one with m1 = 12 and the rest 0, while four zeros append nothing.
void TFEffectifs::EcrireEffectifs() {
    const TListeCategories* l = fdb->ListeCategories.get();
    TTable& e = fdb->db_menu_effect;
    for (int i = 0; l && i < l->Count(); ++i) {
        const TCategorie* c = l->Item(i);
        int v[4];
        bool nonNul = false;
        for (int m = 0; m < 4; ++m) {
            v[m] = ui->SG1->Effectif(c->position, m + 1);
            nonNul = nonNul || v[m] != 0;
        }
        try {
            // An existing row is rewritten even when all four counts are now 0; otherwise clearing
            // a category would leave its old counts stored.
            if (e.FindKey({m_jour, c->code_categ})) {
                e.Edit();
            } else if (nonNul) {
                e.Append();
                e.FieldByName(QStringLiteral("date_menu")).SetValue(m_jour);
                e.FieldByName(QStringLiteral("code_categ")).SetValue(c->code_categ);
            } else {
                continue;
            }
            for (int m = 0; m < 4; ++m) {
                e.FieldByName(QStringLiteral("m%1").arg(m + 1)).SetValue(v[m]);
            }
            e.Post();
        } catch (const std::exception&) {
            // That row is not saved; the others are.
            try {
                e.Cancel();
            } catch (const std::exception&) {
            }
        }
    }
}

void TFEffectifs::BOkClick() {
    ui->SG1->ValiderSaisie();
    QPlainTextEdit* memos[] = {ui->DBMemo1, ui->DBMemo2, ui->DBMemo3, ui->DBMemo4};
    QList<QPair<QString, QString>> textes;
    for (int m = 0; m < 4; ++m) {
        textes.append({NomRepas(m + 1), memos[m]->toPlainText()});
    }
    // Checked before anything is written: a text that is too long keeps the form open with the
    // counts still unsaved.
    if (!VerifierLongueurMenus(textes, TailleMenu(), this)) {
        return;
    }
    EcrireEffectifs();
    m_accepte = true;
    accept();
}

bool EditerEffectifs(QWidget* parent) {
    if (!fdb) {
        return false;
    }
    const QDate jour = fdb->DateTravail();
    FiltrerMenusDuJour(jour);
    TTable& t = fdb->db_menu_menu;
    // The second argument is true when the day has no menu row yet. The lambda's result tells
    // EditerFiche whether the form was accepted.
    return fdb->EditerFiche(t, !TrouverMenuJour(t, jour), [&] {
        TFEffectifs f(jour, parent);
        Dialogs().execForm(f);
        if (f.Accepte()) {
            try {
                fdb->db_menu_effect.Refresh();
            } catch (const std::exception&) {
            }
        }
        return f.Accepte();
    });
}

#include "moc_UFEffectifs.cpp"
