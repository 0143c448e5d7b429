/*
 * Finds the foodstuffs near or past their expiry date and lets the user write the expired part off
 * as a loss. TSurveillancePeremption keeps an index of lots between calls and rebuilds it only
 * when the database has moved on, then combines it with the stock of the requested day. The dialog
 * shows the result, one row per entry of m_denrees in the same order, and its handlers use the row
 * number as index into that vector. After a loss is recorded, the index and the stock list are
 * refreshed before the rows are filled again.
 */
#include "UFDenreesSurveiller.h"

#include "SqliteHandles.h"
#include "UBalancesFdb.h"
#include "UCVDialogs.h"
#include "UCVFormulaires.h"
#include "UCVLocale.h"
#include "UCVMontant.h"
#include "UControleStock.h"
#include "UDB.h"
#include "UInventaire.h"
#include "UListeDenrees.h"
#include "UStockSuivi.h"
#include "ui_UFDenreesSurveiller.h"

#include <QHeaderView>

namespace {
// The largest number of changes since the last call that is still put down to the current article
// alone.
constexpr qint64 kChangementsUnArticle = 4;
}

std::vector<TDenreeASurveiller> TSurveillancePeremption::Denrees(const QDate& jour, int jours) {
    if (!fdb || !fdb->Connecte()) {
        return {};
    }
    const qint64 changements = balances::ChangementsFichier();
    // Another program's writes show in the data version, this one's in the changes.
    const qint64 version = VersionDonnees();
    const std::optional<int> courant = balances::ArticleCourant();
    // Kept only as an identity to compare. SQLite's data_version has meaning only within one
    // connection, so a new handle forces a full rebuild even for the same path.
    const void* connexion = fdb->Database1.Handle();
    if (fdb->CheminBase != m_chemin || version != m_versionDonnees || connexion != m_connexion) {
        m_index.Construire(fdb->Database1);
    } else if (changements != m_changements) {
        // A movement typed in the editor changes a row or three (the movement, its article's
        // price, the journal): that foodstuff alone is read again.
        const qint64 n = changements - m_changements;
        // If the counter went from 120 to 123, n is 3 and only the current article is read again.
        // A jump to 130, a counter that went down or no current article rebuilds everything.
        if (courant && n > 0 && n <= kChangementsUnArticle) {
            m_index.Reconstruire(fdb->Database1, *courant);
        } else {
            m_index.Construire(fdb->Database1);
        }
    }
    // Stored before the empty-index return, so a database without lots is not read again at each
    // call. The values are those taken before the index was built.
    m_changements = changements;
    m_versionDonnees = version;
    m_connexion = connexion;
    m_chemin = fdb->CheminBase;
    if (m_index.Vide()) {
        return {};
    }
    // The list in memory serves only if it stands at the requested day; otherwise, or without such
    // a list, the stocks are computed by SQL. Either way an article that is not found has stock 0.
    const auto* liste = dynamic_cast<const TListeDenrees*>(fdb->ListeDenrees());
    if (liste && liste->WorkingDate() == jour) {
        return m_index.ASurveiller(jour, jours, [liste](int code) {
            const TBilanDenree* b = liste->FindArticle(code);
            return b ? b->QuantiteRestes() : 0.0;
        });
    }
    std::unordered_map<int, double> stocks;
    for (const TBilanDenree& b : CalculerBilansSQL(jour)) {
        stocks[b.CODE_ART] = b.QuantiteRestes();
    }
    return m_index.ASurveiller(jour, jours, [&stocks](int code) { return stocks[code]; });
}

qint64 TSurveillancePeremption::VersionDonnees() {
    if (!fdb || !fdb->Connecte()) {
        return -1;
    }
    SqliteStatement st = fdb->Database1.Preparer(QStringLiteral("pragma data_version"));
    return sqlite3_step(st.get()) == SQLITE_ROW ? sqlite3_column_int64(st.get(), 0) : -1;
}

// Sums the lots that expired before the day; one expiring on the day itself still counts as good.
// With 2 expiring on 9 March and 3 on 10 March, the result on 10 March is 2. Rounding removes tiny
// remainders, so callers can test for > 0.
double TSurveillancePeremption::QuantitePerimee(const TDenreeASurveiller& d, const QDate& jour) {
    double q = 0;
    for (const TLotPeremption& l : d.lots) {
        if (l.peremption < jour) {
            q += l.quantite;
        }
    }
    return Arrondi2(q);
}

TFDenreesSurveiller::TFDenreesSurveiller(TSurveillancePeremption& surveillance, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFDenreesSurveiller>()),
      m_surveillance(surveillance), m_jour(fdb ? fdb->DateTravail() : QDate()) {
    ui->setupUi(this);
    // Set before valueChanged is connected, so showing the stored number neither writes it back
    // nor fills the list early.
    ui->SJours->setValue(JoursAvantPeremption());
    ui->SJours->setAccessibleName(QStringLiteral("Jours d'avance"));
    ui->LDenrees->setAccessibleName(QStringLiteral("Denrées à surveiller"));
    QFont gras = ui->LTitre->font();
    gras.setBold(true);
    ui->LTitre->setFont(gras);
    connect(ui->SJours, &QSpinBox::valueChanged, this, [this](int n) {
        EcrireJoursAvantPeremption(n);
        remplir();
    });
    connect(ui->BPerime, &QPushButton::clicked, this, &TFDenreesSurveiller::declarerPerime);
    connect(ui->BFermer, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->LDenrees, &QTreeWidget::currentItemChanged, this, [this] {
        // Sorting the widget by itself would break the match between row and m_denrees. The bounds
        // test also covers the -1 given when no row is current.
        const int i = ui->LDenrees->currentIndex().row();
        ui->BPerime->setEnabled(i >= 0 && i < static_cast<int>(m_denrees.size()) &&
                                TSurveillancePeremption::QuantitePerimee(
                                    m_denrees[static_cast<std::size_t>(i)], m_jour) > 0);
    });
    // Comes after the connections, so that selecting the first row already sets the button.
    remplir();
    const QFontMetrics fm(ui->LDenrees->font());
    ui->LDenrees->setColumnWidth(0, fm.horizontalAdvance(QStringLiteral("00000")) + 20);
    ui->LDenrees->setColumnWidth(1, fm.horizontalAdvance(QStringLiteral("M")) * 20);
    for (int c = 2; c < 5; ++c) {
        ui->LDenrees->setColumnWidth(c,
                                     fm.horizontalAdvance(QStringLiteral("999 999 999.99")) + 24);
    }
}

TFDenreesSurveiller::~TFDenreesSurveiller() {
    DetacherEnfants(this);
}

void TFDenreesSurveiller::remplir() {
    const int jours = ui->SJours->value();
    m_denrees = m_surveillance.Denrees(m_jour, jours);
    ui->LTitre->setText(QStringLiteral("Au %1 : %2 denrée(s) à consommer avant le %3")
                            .arg(DateCourte(m_jour))
                            .arg(m_denrees.size())
                            .arg(DateCourte(m_jour.addDays(jours))));
    // All names are read in one query instead of one per row; a code without an article gets an
    // empty name.
    QHash<int, QString> designations;
    if (fdb) {
        if (auto q = fdb->Requete(QStringLiteral("select code_art, designation from articles"))) {
            for (q->First(); !q->Eof(); q->Next()) {
                designations.insert(q->FieldByName(QStringLiteral("code_art")).AsInteger(),
                                    q->FieldByName(QStringLiteral("designation")).AsString());
            }
        }
    }
    ui->LDenrees->clear();
    for (const TDenreeASurveiller& d : m_denrees) {
        QStringList dates;
        for (const TLotPeremption& l : d.lots) {
            dates << FormatMontant(l.quantite) + QStringLiteral(" le ") + DateCourte(l.peremption);
        }
        const double perime = TSurveillancePeremption::QuantitePerimee(d, m_jour);
        auto* item = new QTreeWidgetItem({QString::number(d.code), designations.value(d.code),
                                          FormatMontant(d.stock), FormatMontant(d.quantiteEchue),
                                          FormatMontant(perime), dates.join(QStringLiteral("; "))});
        for (int c = 2; c < 5; ++c) {
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
        // A row turns red as soon as part of its stock has expired, not when the date is merely
        // near.
        if (perime > 0) {
            for (int c = 0; c < 6; ++c) {
                item->setForeground(c, QBrush(QColor(215, 0, 0)));
            }
        }
        ui->LDenrees->addTopLevelItem(item);
    }
    // Disabled first, which is what remains for an empty list; otherwise selecting the first row
    // lets the currentItemChanged handler decide.
    ui->BPerime->setEnabled(false);
    if (ui->LDenrees->topLevelItemCount() > 0) {
        ui->LDenrees->setCurrentItem(ui->LDenrees->topLevelItem(0));
    }
}

void TFDenreesSurveiller::declarerPerime() {
    const int i = ui->LDenrees->currentIndex().row();
    if (!fdb || i < 0 || i >= static_cast<int>(m_denrees.size())) {
        return;
    }
    // A reference into m_denrees, which remplir replaces, so d must not be used after that call.
    const TDenreeASurveiller& d = m_denrees[static_cast<std::size_t>(i)];
    const double q = TSurveillancePeremption::QuantitePerimee(d, m_jour);
    if (q <= 0) {
        return;
    }
    const QString article = ui->LDenrees->currentItem()->text(1);
    if (Dialogs().message(this,
                          {QMessageBox::Question, QStringLiteral("Déclarer périmé"),
                           QStringLiteral("Sortir du stock %1 de %2 comme perte (%3) le %4 ?")
                               .arg(FormatMontant(q), article, MOTIF_PERIME, DateCourte(m_jour)),
                           QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel}) !=
        QMessageBox::Ok) {
        return;
    }
    // An empty string means the loss was recorded; any other is the reason for the refusal, and
    // nothing is refreshed then.
    const QString refus = DeclarerPerte(*fdb, d.code, m_jour, q, MOTIF_PERIME, fdb->NomUtilisateur);
    if (!refus.isEmpty()) {
        AfficherErreur(refus + QStringLiteral("\r\nRien n'a été enregistré."), QString(), this);
        return;
    }
    m_poste = true;
    // Both refreshes must come before remplir: Denrees may take its stock from this list, and
    // would otherwise show the quantity from before the loss.
    m_surveillance.Invalider();
    if (IListeDenrees* l = fdb->ListeDenrees()) {
        l->Recompute(d.code);
    }
    remplir();
}

bool AfficherDenreesSurveiller(TSurveillancePeremption& surveillance, QWidget* parent) {
    if (!fdb || !fdb->Connecte()) {
        return false;
    }
    TFDenreesSurveiller form(surveillance, parent);
    // The dialog's own result is ignored, since closing it does not tell whether a loss was
    // recorded; Poste() gives the answer.
    Dialogs().execForm(form);
    return form.Poste();
}

#include "moc_UFDenreesSurveiller.cpp"
