/*
 * Edits and deletes the current row of the shared article dataset. EditerArticle hands EditerFiche
 * a callback that builds and runs the dialog, where TFicheEdition ties the inputs to the dataset's
 * fields. Its Modifie signal goes to Verifier, which alone decides whether OK is enabled and
 * recomputes the displayed value. An existing article also gets its list of movements, read once
 * while the dialog is built. Deletion needs no dialog, only a confirmation. Both entry points test
 * fdb first, because Articles() dereferences it.
 */
#include "UFArticle.h"

#include "EDatabaseError.h"
#include "UCVDialogs.h"
#include "UCVMontant.h"
#include "UChamps.h"
#include "UDB.h"
#include "UDBControles.h"
#include "UFicheEdition.h"
#include "ui_UFArticle.h"

#include <QIcon>

namespace {
TDataSet& Articles() {
    return fdb->db_ARTICLES;
}
} // namespace

TFArticle::TFArticle(bool ajout, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFArticle>()) {
    ui->setupUi(this);
    // No system buttons: the editor ends through its own buttons (or Esc); it may grow, for a
    // longer history.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMaximizeButtonHint);
    ui->layoutPrincipal->setStretchFactor(ui->LVHistorique, 1);
    TFicheEdition::Entete(ui->LEntete);
    ui->LHistorique->setVisible(!ajout);
    ui->LVHistorique->setVisible(!ajout);
    ui->IArticle->setVisible(ajout);
    if (ajout) {
        Q_INIT_RESOURCE(stock);
        ui->IArticle->setPixmap(QIcon(QStringLiteral(":/stock/images/article.svg")).pixmap(96, 96));
    }
    TDataSet* ds = &Articles();
    auto* fiche = new TFicheEdition(this, ds,
                                    {{ui->DBE_CODE_ART, "CODE_ART"},
                                     {ui->DBE_DESIGNATION, "DESIGNATION"},
                                     {ui->DBE_PU, "PU"},
                                     {ui->DBE_CODE_FOUR, "CODE_FOUR"},
                                     {ui->DBE_QT31DEC, "QT31DEC"},
                                     {ui->DBE_PU31DEC, "PU31DEC"}},
                                    ui->BOk, ui->BAnnuler);
    connect(fiche, &TFicheEdition::Modifie, this, &TFArticle::Verifier);
    new TDBLookupCombo(ui->DBLookupComboBox1, ds, QStringLiteral("CODE_FOUR"), &fdb->db_fournisseur,
                       QStringLiteral("code_four"), QStringLiteral("nom_prenom"));
    ui->DBLookupComboBox1->setAccessibleName(QStringLiteral("Nom du fournisseur"));
    // The signal activated comes only from a choice made by the user, so a value set by code does
    // not move the focus.
    connect(ui->DBLookupComboBox1, &QComboBox::activated, this,
            [this] { ui->DBE_CODE_FOUR->setFocus(); });
    if (!ajout) {
        RemplirHistorique();
    }
    // Gives the OK button and the value their right state before anything is typed.
    Verifier();
}

// Defined here because the header only declares Ui::TFArticle, and unique_ptr needs the complete
// type to delete it.
TFArticle::~TFArticle() = default;

// Lists the article's movements by date, then by number within a day. A missing or zero code
// leaves the list empty.
void TFArticle::RemplirHistorique() {
    int code = 0;
    if (!LireEntier(Articles(), QStringLiteral("CODE_ART"), code) || code == 0) {
        return;
    }
    TQuery* q = fdb->GetQuery(QStringLiteral(" select * from stock where code_art=") +
                              QString::number(code) + QStringLiteral(" order by date_op,num_mvt"));
    if (!q) {
        return;
    }
    for (q->First(); !q->Eof(); q->Next()) {
        int num = 0, nature = 0;
        QDate jour;
        double quantite = 0, pu = 0;
        // Each read tells whether it gave a value, so a missing one shows as a blank cell, not as
        // 0. Quantity 3 without a price leaves price and amount blank; with price 1.5 the amount
        // is 4.5.
        const bool lNum = LireEntier(*q, QStringLiteral("NUM_MVT"), num);
        const bool lJour = LireDate(*q, QStringLiteral("DATE_OP"), jour);
        const bool lNature = LireEntier(*q, QStringLiteral("NAT_OP"), nature);
        const bool lQ = LireReel(*q, QStringLiteral("QUANTITE"), quantite);
        const bool lPu = LireReel(*q, QStringLiteral("PU"), pu);
        auto* ligne = new QTreeWidgetItem(ui->LVHistorique); // owned by the list
        ligne->setText(0, lNum ? QString::number(num) : QString());
        ligne->setText(1, lJour ? jour.toString(QStringLiteral("dd/MM/yyyy")) : QString());
        ligne->setText(2, lNature
                              ? (nature < 20 ? QStringLiteral("Entrée") : QStringLiteral("Sortie"))
                              : QString());
        ligne->setText(3, lQ ? FormatMontantBrut(quantite) : QString());
        ligne->setText(4, lPu ? FormatMontantBrut(pu) : QString());
        ligne->setText(5, lQ && lPu ? FormatMontantBrut(quantite * pu) : QString());
        for (int c = 3; c < 6; ++c) {
            ligne->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    fdb->FreeQuery(q);
    for (int c = 0; c < 6; ++c) {
        ui->LVHistorique->resizeColumnToContents(c);
    }
}

// Converts the typed text by the field's own rules. An unknown field, a blank input or text that
// does not convert counts as 0, so the displayed value can be computed while typing is unfinished.
double TFArticle::Saisie(QLineEdit* edit, const char* champ) const {
    const TField* f = Articles().FindField(QString::fromLatin1(champ));
    if (!f || edit->text().trimmed().isEmpty()) {
        return 0;
    }
    try {
        return f->Convertir(edit->text().trimmed()).toDouble();
    } catch (const EDatabaseError&) {
        return 0;
    }
}

void TFArticle::Verifier() {
    // Writing CODE_FOUR below can lead back here through Modifie; the flag makes such a nested
    // call return at once.
    if (m_verification) {
        return;
    }
    m_verification = true;
    bool fournisseur = false;
    ui->DBE_CODE_FOUR->text().trimmed().toInt(&fournisseur);
    // Any text that is not an integer comes here, "12a" as well as a blank. The field is written
    // only while the dataset is being edited or inserted.
    if (!fournisseur) {
        // An empty supplier means none.
        try {
            TDataSet& ds = Articles();
            if (ds.state() == TDataSet::dsEdit || ds.state() == TDataSet::dsInsert) {
                ds.FieldByName(QStringLiteral("CODE_FOUR")).SetValue(0);
            }
        } catch (const EDatabaseError&) {
        }
        // Read again, since the write may have put 0 in the input; if the text is still no
        // integer, OK stays disabled.
        ui->DBE_CODE_FOUR->text().trimmed().toInt(&fournisseur);
    }
    bool code = false;
    ui->DBE_CODE_ART->text().trimmed().toInt(&code);
    ui->BOk->setEnabled(code && !ui->DBE_DESIGNATION->text().trimmed().isEmpty() && fournisseur &&
                        !ui->DBE_PU->text().trimmed().isEmpty() &&
                        !ui->DBE_QT31DEC->text().trimmed().isEmpty() &&
                        !ui->DBE_PU31DEC->text().trimmed().isEmpty());
    ui->EValeur->setText(
        FormatMontant(Saisie(ui->DBE_QT31DEC, "QT31DEC") * Saisie(ui->DBE_PU31DEC, "PU31DEC")));
    m_verification = false;
}

bool EditerArticle(bool ajout, QWidget* parent) {
    if (!fdb) {
        return false;
    }
    TDataSet& ds = Articles();
    // The dialog lives only inside the callback, whose result tells EditerFiche whether the user
    // accepted.
    return fdb->EditerFiche(ds, ajout, [&] {
        TFArticle form(ajout, parent);
        return Dialogs().execForm(form) == QDialog::Accepted;
    });
}

bool Action_supprimer_article(QWidget* parent) {
    if (!fdb || Articles().IsEmpty()) {
        return false;
    }
    int code = 0;
    QString designation;
    // Builds the name shown in the question, such as "de l'Article 12-Farine"; an unreadable code
    // or name is left out.
    QString quoi = QStringLiteral("de l'Article ");
    if (LireEntier(Articles(), QStringLiteral("CODE_ART"), code)) {
        quoi += QString::number(code);
    }
    quoi += QStringLiteral("-");
    if (LireTexte(Articles(), QStringLiteral("DESIGNATION"), designation)) {
        quoi += designation;
    }
    if (!ConfirmerSuppression(quoi, parent)) {
        return false;
    }
    try {
        Articles().Delete();
    } catch (const EDatabaseError& e) {
        AfficherErreur(fdb->MessageEcriture(e), QString(), parent);
        return false;
    }
    return true;
}

#include "moc_UFArticle.cpp"
