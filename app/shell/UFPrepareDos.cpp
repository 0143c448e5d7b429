/*
 * Asks for the organisation, the year and the file name needed to prepare a new file in a given
 * folder. The list comes from the organismes table, and the file name is recomputed from the
 * folder at each change of the year. Accepter gathers the three values into m_resultat, which
 * PreparerDossier returns if the dialog was accepted.
 */
#include "UFPrepareDos.h"

#include "UCVDialogs.h"
#include "UChamps.h"
#include "UDB.h"
#include "UPreparation.h"
#include "ui_UFPrepareDos.h"

#include <QDate>
#include <QFileInfo>
#include <QHeaderView>
#include <QIntValidator>

TFPrepareDos::TFPrepareDos(const QString& dossier, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::FPrepareDos>()), m_dossier(dossier) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("FPrepareDos"));
    QHeaderView* h = ui->LVOrganismes->header();
    h->resizeSection(0, 35);
    h->resizeSection(1, 300);
    h->resizeSection(2, 120);
    h->setStretchLastSection(true);
    if (fdb) {
        if (TQuery* q =
                fdb->GetQuery(QStringLiteral("select * from organismes order by organisme"))) {
            for (q->First(); !q->Eof(); q->Next()) {
                QString num, libelle, ministere;
                LireTexte(*q, QStringLiteral("organisme"), num);
                LireTexte(*q, QStringLiteral("libelle"), libelle);
                LireTexte(*q, QStringLiteral("ministere"), ministere);
                auto* item = new QTreeWidgetItem(ui->LVOrganismes, {num, libelle, ministere});
                item->setToolTip(1, libelle);
                item->setToolTip(2, ministere);
            }
            fdb->FreeQuery(q);
        }
    }
    // Long labels widen their column rather than being cut.
    for (int c : {1, 2}) {
        // The width set above serves as a minimum: contents needing 340 in the column of 300 give
        // 348, while contents needing 200 leave it at 300.
        const int largeur = h->sectionSize(c);
        ui->LVOrganismes->resizeColumnToContents(c);
        h->resizeSection(c, qMax(largeur, h->sectionSize(c) + 8));
    }
    ui->LVOrganismes->setMinimumWidth(qMin(1200, h->length() + 24));
    // Selects the first organisation, so that accepting at once picks a real row.
    if (QTreeWidgetItem* premier = ui->LVOrganismes->topLevelItem(0)) {
        ui->LVOrganismes->setCurrentItem(premier);
        ui->LVOrganismes->scrollToItem(premier);
    }
    // The year is a number of four digits: it reaches the file as a number only.
    ui->EAnnee->setValidator(new QIntValidator(1900, 9999, ui->EAnnee));
    // Connected before the year is set just below, which fills in the first file name.
    connect(ui->EAnnee, &QLineEdit::textChanged, this, [this](const QString& annee) {
        ui->EFichier->setText(QFileInfo(NomFichierParDefaut(m_dossier, annee)).fileName());
    });
    ui->EAnnee->setText(QString::number(QDate::currentDate().year()));
    connect(ui->LVOrganismes, &QTreeWidget::itemDoubleClicked, this, &TFPrepareDos::Accepter);
    connect(ui->BAccepter, &QPushButton::clicked, this, &TFPrepareDos::Accepter);
    connect(ui->BAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    ui->LVOrganismes->setFocus();
}

TFPrepareDos::~TFPrepareDos() = default;

// Shared by the button and a double click on a row. With no current row, as when the list is
// empty, the code stays 1. A row whose number is unreadable or 0 gives 0, and the dialog then
// closes as refused.
void TFPrepareDos::Accepter() {
    int code = 1;
    if (const QTreeWidgetItem* item = ui->LVOrganismes->currentItem()) {
        bool ok = false;
        code = item->text(0).trimmed().toInt(&ok);
        if (!ok) {
            code = 0;
        }
    }
    m_resultat.organisme = code;
    m_resultat.annee = ui->EAnnee->text();
    m_resultat.fichier = ui->EFichier->text();
    m_resultat.accepte = code != 0;
    if (m_resultat.accepte) {
        accept();
    } else {
        reject();
    }
}

TPreparation PreparerDossier(const QString& dossier, QWidget* parent) {
    TFPrepareDos dlg(dossier, parent);
    if (Dialogs().execForm(dlg) != QDialog::Accepted) {
        // A refusal returns a default TPreparation, whatever was typed.
        return {};
    }
    return dlg.Resultat();
}

#include "moc_UFPrepareDos.cpp"
