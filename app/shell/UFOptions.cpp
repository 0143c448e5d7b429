/*
 * Edits the options record of the open file in a dialog, then saves or drops the changes. Two
 * hidden edits hold the organisation code and the regime; their textChanged signals refresh the
 * visible label and radio buttons, so the display follows whatever writes to them. EditerOptions
 * runs the whole sequence: it shows the dialog, passes its table to fdb->SaveDataSet with the
 * user's answer, closes the table, and reloads the options if the save succeeded.
 */
#include "UFOptions.h"

#include "EDatabaseError.h"
#include "UCVDialogs.h"
#include "UCVSaisie.h"
#include "UChamps.h"
#include "UDB.h"
#include "UFIdentiteOrganisme.h"
#include "ui_UFOptions.h"

namespace {

QString TexteChamp(TDataSet& ds, const QString& champ) {
    QString t;
    LireTexte(ds, champ, t);
    return t;
}

} // namespace

TFOptions::TFOptions(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::FOptions>()) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("FOptions"));
    InstallerSaisieClavier();
    ui->DBEOrganisme->setVisible(false);
    ui->DBERegime->setVisible(false);
    db_options.setObjectName(QStringLiteral("db_options"));
    db_options.SetTableName(QStringLiteral("options"));
    db_options.SetIndexFieldNames(QStringLiteral("organisme"));
    if (fdb) {
        db_options.SetDatabase(&fdb->Database1);
    }
    // Connected before the record is read, so the setText calls further down fill the label and
    // the radio buttons through these same slots.
    connect(ui->DBEOrganisme, &QLineEdit::textChanged, this, &TFOptions::AfficherOrganisme);
    connect(ui->DBERegime, &QLineEdit::textChanged, this, &TFOptions::SynchroniserRegime);
    // setChecked does not emit clicked, so SynchroniserRegime can move the buttons without coming
    // back through ChoisirRegime.
    connect(ui->RBDemiPension, &QRadioButton::clicked, this, [this] { ChoisirRegime(1); });
    connect(ui->RBInternat, &QRadioButton::clicked, this, [this] { ChoisirRegime(2); });
    connect(ui->BAccepter, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->BAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    // The identity is the installation's, saved apart from the file's options.
    connect(ui->BIdentite, &QPushButton::clicked, this, [this] { EditerIdentiteOrganisme(this); });
    try {
        db_options.Open();
        db_options.Edit();
    } catch (const EDatabaseError&) {
    }
    if (db_options.Active() && !db_options.IsEmpty()) {
        ui->DBEOrganisme->setText(TexteChamp(db_options, QStringLiteral("organisme")).trimmed());
        ui->DBEGestion->setText(TexteChamp(db_options, QStringLiteral("gestion")));
        ui->DBERegime->setText(TexteChamp(db_options, QStringLiteral("regime")));
    }
    // Needed when the regime is empty or could not be read: setText with an unchanged text emits
    // no signal, so the buttons would not be set.
    SynchroniserRegime();
    setFixedSize(sizeHint());
}

TFOptions::~TFOptions() = default;

void TFOptions::AfficherOrganisme() {
    ui->LOrganisme->clear();
    bool ok = false;
    // Only a parsed integer goes into the SQL text: " 12 " gives 12, while "12a" leaves the label
    // empty and runs no query.
    const int code = ui->DBEOrganisme->text().trimmed().toInt(&ok);
    if (!ok || !fdb) {
        return;
    }
    if (TQuery* q = fdb->GetQuery(QStringLiteral("select * from organismes where organisme=") +
                                  QString::number(code))) {
        if (!q->IsEmpty()) {
            q->First();
            ui->LOrganisme->setText(TexteChamp(*q, QStringLiteral("libelle")));
        }
        fdb->FreeQuery(q);
    }
}

void TFOptions::SynchroniserRegime() {
    bool ok = false;
    int regime = ui->DBERegime->text().trimmed().toInt(&ok);
    if (!ok) {
        regime = 1;
    }
    // An empty or non-numeric text has become 1 here; another number, such as 2 or 0, selects the
    // internat button.
    const bool demi = regime == 1;
    ui->RBDemiPension->setChecked(demi);
    ui->RBInternat->setChecked(!demi);
    const auto style = [](QRadioButton* b, bool choisi) {
        QFont f = b->font();
        f.setBold(choisi);
        f.setUnderline(choisi);
        b->setFont(f);
    };
    style(ui->RBDemiPension, demi);
    style(ui->RBInternat, !demi);
    // Tab stops on the régime in force only: a Space there keeps it. Another régime is chosen
    // on purpose, with its Alt key or the mouse.
    ui->RBDemiPension->setFocusPolicy(demi ? Qt::StrongFocus : Qt::NoFocus);
    ui->RBInternat->setFocusPolicy(demi ? Qt::NoFocus : Qt::StrongFocus);
}

void TFOptions::ChoisirRegime(int regime) {
    try {
        // A field can be set only in an editing state, so a table that is merely browsing goes
        // back to Edit first.
        if (db_options.state() == TDataSet::dsBrowse && !db_options.IsEmpty()) {
            db_options.Edit();
        }
        db_options.FieldByName(QStringLiteral("regime")).SetValue(regime);
    } catch (const EDatabaseError&) {
    }
    ui->DBERegime->setText(QString::number(regime));
}

bool EditerOptions(QWidget* parent) {
    if (!fdb) {
        return false;
    }
    bool r = false;
    {
        // The inner block destroys the dialog and its table before LoadOptions reads the options
        // again.
        TFOptions dlg(parent);
        const bool accepte = Dialogs().execForm(dlg) == QDialog::Accepted;
        r = fdb->SaveDataSet(dlg.db_options, accepte);
        try {
            dlg.db_options.Close();
        } catch (const EDatabaseError&) {
        }
    }
    if (r) {
        fdb->LoadOptions();
    }
    return r;
}

#include "moc_UFOptions.cpp"
