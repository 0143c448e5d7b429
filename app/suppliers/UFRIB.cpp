/*
 * Enters and checks a bank reference, and edits the bank list behind it on a second tab opened by
 * password. The constructor cuts the text into bank, agency, account and key; a change in one of
 * them runs Verifier, which normalises the edits, computes the key if asked and allows OK, and
 * Texte joins the parts again. On the referential tab, tree items carry pointers to records:
 * AfficherNoeud copies a record to the edits, EcrireNoeud copies them back and Sauver writes the
 * file. The flags m_verification and m_affichage keep these handlers from answering their own
 * changes.
 */
#include "UFRIB.h"

#include "UBankRef.h"
#include "UCVDialogs.h"
#include "UCVFormulaires.h"
#include "UMotDePasseReferentiel.h"
#include "UNavigation.h"
#include "ui_UFRIB.h"

#include <QFileInfo>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QStyle>

namespace {
// Data kept on each tree item: its kind, and a void pointer to its record. The kind tells which
// type the pointer must be cast to: TKESO_bankinf for GenreBanque, TKESO_Agenceinf for
// GenreAgence.
enum { RoleGenre = Qt::UserRole, RolePointeur = Qt::UserRole + 1 };
enum { GenreBanque = 0, GenreAgence = 1 };

// "7" padded to 3 gives "007"; a text already n characters long or longer comes back uncut.
QString Gauche0(const QString& t, int n) {
    return t.size() >= n ? t : QString(n - t.size(), u'0') + t;
}

// Upper case as typed, cursor kept.
void Majuscules(QLineEdit* e) {
    // textEdited comes from typing and not from setText, so the correction does not call itself.
    // setText moves the cursor to the end, hence the saved position.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        if (t != t.toUpper()) {
            const int pos = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(pos);
        }
    });
}

QString Libelle(const QString& code, const QString& nom) {
    return code + QStringLiteral(" - ") + nom;
}
} // namespace

TFRIB::TFRIB(TBankRef& referentiel, const QString& texte, bool cleAutomatique, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFRIB>()), m_ref(referentiel) {
    ui->setupUi(this);
    QFont gras = ui->LPays->font();
    gras.setBold(true);
    gras.setPointSize(gras.pointSize() + 2);
    ui->LPays->setFont(gras);
    ui->LPays->setAlignment(Qt::AlignCenter);
    ui->LGenre->setFont(gras);
    ui->CBAuto->setChecked(cleAutomatique);
    // What the referential says of the agency changes as the user types: those texts wrap in
    // the room kept for them instead of widening the window.
    for (QLabel* l : {ui->LNomAgenceCtrl, ui->LMessage, ui->LBanqueMere, ui->LSiege, ui->LTel,
                      ui->LFax, ui->LNomAgence, ui->LAdresse}) {
        const bool long_ = l != ui->LTel && l != ui->LFax;
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        l->setWordWrap(long_);
        l->setFixedHeight((long_ ? 2 : 1) * l->fontMetrics().lineSpacing() + 2);
    }
    // The control column holds the agency's name and details beside their captions: room for
    // about 44 characters, or the texts, which may not widen it, show as nothing.
    ui->GBControle->setMinimumWidth(fontMetrics().averageCharWidth() * 44);
    ui->layoutRib->setStretch(0, 3);
    ui->layoutRib->setStretch(1, 2);
    // The agency's details show once it is recognised: their room is kept meanwhile.
    QSizePolicy details = ui->PDetails->sizePolicy();
    details.setRetainSizeWhenHidden(true);
    ui->PDetails->setSizePolicy(details);
    // The referential counts as enabled from its first agency on; without one, the bank list is
    // not filled either.
    const bool actif = m_ref.NombreAgences() > 0;
    ui->LStatut->setText(
        QStringLiteral("With Bank Referential ") +
        (actif ? QStringLiteral("Enabled - Version KESO.") + m_ref.Version() +
                     (m_ref.Provenance() == TBankRef::System ? QStringLiteral(" /System")
                                                             : QStringLiteral(" /Local"))
               : QStringLiteral("Disabled")));
    if (actif) {
        for (int i = 0; i < m_ref.NombreBanques(); ++i) {
            ui->CBBanque->addItem(m_ref.Banque(i)->nom, m_ref.Banque(i)->code);
        }
    }
    // activated is sent for a user's choice and not for setCurrentIndex, so Verifier can move the
    // list without writing back to EBanque.
    connect(ui->CBBanque, &QComboBox::activated, this,
            [this](int i) { ui->EBanque->setText(ui->CBBanque->itemData(i).toString()); });

    ui->EBanque->setMaxLength(3);
    ui->EAgence->setMaxLength(5);
    ui->ECompte->setMaxLength(10);
    ui->ECle->setMaxLength(2);
    // Fixed positions: 3 + 5 + 10 + 2 = 20. Trimming turns a part sent as spaces into an empty
    // edit, and a shorter text leaves the last edits empty.
    if (texte.left(3).toUpper() != QLatin1String("TRS")) {
        ui->EBanque->setText(texte.mid(0, 3).trimmed());
        ui->EAgence->setText(texte.mid(3, 5).trimmed());
        ui->ECompte->setText(texte.mid(8, 10).trimmed());
        ui->ECle->setText(texte.mid(18, 2).trimmed());
    } else {
        ui->EBanque->setText(texte.left(3));
        // The limit is raised before the text is set, since setText cuts at the current maximum:
        // at 10, an account of 14 characters would lose its last 4.
        ui->ECompte->setMaxLength(20);
        ui->ECompte->setText(texte.mid(3, 20));
    }
    // Connected after the edits are filled, so that Verifier does not run on half-loaded details;
    // the call at the end of the constructor makes the first check.
    for (QLineEdit* e : {ui->EBanque, ui->EAgence, ui->ECompte, ui->ECle}) {
        Majuscules(e);
        connect(e, &QLineEdit::textChanged, this, &TFRIB::Verifier);
    }
    // Padding waits for editingFinished: done at each key, "1" would become "001" and fill the
    // edit before a second digit could be typed.
    for (QLineEdit* e : {ui->EBanque, ui->EAgence, ui->ECompte}) {
        connect(e, &QLineEdit::editingFinished, this, [this, e] { Completer(e); });
    }
    connect(ui->CBAuto, &QCheckBox::toggled, this, &TFRIB::Verifier);
    new TNavigation(this, {ui->EBanque, ui->EAgence, ui->ECompte, ui->ECle, ui->BOk});
    // F3 goes to the bank's first agency, F4 to the previous one and F5 to the next. The shortcut
    // context limits these keys to focus inside the RIB tab.
    const std::pair<const char*, int> touches[] = {{"F3", 0}, {"F4", -1}, {"F5", 1}};
    for (const auto& [touche, sens] : touches) {
        auto* s = new QShortcut(QKeySequence(QString::fromLatin1(touche)), ui->TSRib);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        // sens is copied by an init-capture because a structured binding cannot be captured by its
        // plain name before C++20.
        connect(s, &QShortcut::activated, this, [this, sens = sens] { PoserAgence(sens); });
    }
    ui->BOk->setAutoDefault(true);
    ui->BOk->setDefault(true);
    connect(ui->BOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->BAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->BQuit, &QPushButton::clicked, this, &QDialog::reject);

    // The referential tab.
    connect(ui->PageControl1, &QTabWidget::currentChanged, this, &TFRIB::ChangerOnglet);
    connect(ui->TVRef, &QTreeWidget::currentItemChanged, this, &TFRIB::AfficherNoeud);
    for (QLineEdit* e : {ui->EBNom, ui->EBDescription, ui->EBSiege, ui->EBTel, ui->EBFax, ui->EANom,
                         ui->EAAdresse, ui->EACodePostal}) {
        // Each keystroke goes straight to the record; textEdited leaves out the setText calls made
        // by AfficherNoeud.
        connect(e, &QLineEdit::textEdited, this, &TFRIB::EcrireNoeud);
    }
    // The referential's lines are cut at ";": refuse it in its texts.
    auto* sansPointVirgule =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^;]*")), this);
    for (QLineEdit* e : {ui->EBNom, ui->EBDescription, ui->EBSiege, ui->EBTel, ui->EBFax, ui->EANom,
                         ui->EAAdresse, ui->EACodePostal}) {
        e->setValidator(sansPointVirgule);
    }
    // Codes are fixed once a record is created: NoeudBanque and AgenceParCle find records by them,
    // and EcrireNoeud does not copy them back.
    ui->EBCode->setReadOnly(true);
    ui->EACode->setReadOnly(true);
    new TNavigation(this,
                    {ui->EBCode, ui->EBNom, ui->EBDescription, ui->EBSiege, ui->EBTel, ui->EBFax});
    new TNavigation(this, {ui->EACode, ui->EANom, ui->EAAdresse, ui->EACodePostal});
    connect(ui->BNewBank, &QPushButton::clicked, this, &TFRIB::NouvelleBanque);
    connect(ui->BNewAgence, &QPushButton::clicked, this, &TFRIB::NouvelleAgence);
    connect(ui->BDelete, &QPushButton::clicked, this, &TFRIB::Supprimer);
    connect(ui->BSave, &QPushButton::clicked, this, &TFRIB::Sauver);
    BoutonsReferentiel(false);
    ui->PBanque->hide();
    ui->PAgence->hide();
    ui->EBanque->setFocus();
    Verifier();
}

TFRIB::~TFRIB() {
    DetacherEnfants(this);
}

// EditerBanque cuts this text at 3, 8 and 18, which fits parts at their full width. For TRS,
// Verifier has emptied the agency and the key, which leaves "TRS" followed by the account.
QString TFRIB::Texte() const {
    return ui->EBanque->text() + ui->EAgence->text() + ui->ECompte->text() + ui->ECle->text();
}

// Pads a field once the user has finished with it; setText then triggers Verifier on the completed
// value. An empty bank or agency stays empty rather than turning into a code made of zeros.
void TFRIB::Completer(QLineEdit* e) {
    const QString t = e->text().trimmed();
    if (e == ui->EBanque && !t.isEmpty() && t.size() != 3) {
        e->setText(Gauche0(t, 3));
    } else if (e == ui->EAgence && !t.isEmpty() && t.size() != 5) {
        e->setText(Gauche0(t, 5));
    } else if (e == ui->ECompte) {
        const QString banque = ui->EBanque->text().trimmed();
        if (banque == QLatin1String("000")) {
            // An empty account is padded too, and becomes ten zeros.
            e->setText(Gauche0(t, 10));
        } else if (banque == QLatin1String("008") && t.size() >= 4 && t.size() <= 9) {
            // The zeros go after the first three characters, not in front: "3001234" has 7
            // characters, so 10 - 7 = 3 zeros give "3000001234". With 3 characters or fewer
            // nothing would follow that prefix, and the text is left alone.
            e->setText(t.left(3) + QString(10 - t.size(), u'0') + t.mid(3));
        }
    }
}

// A sens of 0 takes the bank's first agency; otherwise the search starts from bank and agency as
// typed, for instance "00100123". When none is found the edit keeps its code; when one is, setText
// triggers Verifier, which shows its details.
void TFRIB::PoserAgence(int sens) {
    const QString banque = ui->EBanque->text().trimmed();
    const QString cle = banque + ui->EAgence->text().trimmed();
    const TKESO_Agenceinf* a = sens == 0  ? m_ref.PremiereAgence(banque)
                               : sens < 0 ? m_ref.AgencePrecedente(cle)
                                          : m_ref.AgenceSuivante(cle);
    if (a) {
        ui->EAgence->setText(a->code);
    }
}

// Brings the RIB tab in line with its four edits. The order matters: the edits are first
// normalised for the kind of account, then the key is computed, then the result is checked and
// shown, so that each step reads values already corrected.
void TFRIB::Verifier() {
    // The setText, clear and setChecked calls below emit signals connected to this very slot; the
    // flag makes those nested calls return at once.
    if (m_verification) {
        return;
    }
    m_verification = true;
    const QString banque = ui->EBanque->text().trimmed();
    const bool rip = banque == QLatin1String("000");
    const bool trs = banque.toUpper() == QLatin1String("TRS");
    // Bank 000 goes with the single agency code 00000, which is restored here if changed; the edit
    // is disabled further down.
    if (rip && ui->EAgence->text() != QLatin1String("00000")) {
        ui->EAgence->setText(QStringLiteral("00000"));
    }
    if (trs) {
        // A TRS account is held whole in ECompte, so agency and key are emptied. The automatic key
        // is switched off too, or the block below would fill ECle again.
        ui->EAgence->clear();
        ui->ECle->clear();
        ui->CBAuto->setChecked(false);
    }
    // Lowering the limit cuts a longer text: on leaving TRS, 14 characters keep their first 10.
    // The account is therefore read after this line.
    ui->ECompte->setMaxLength(trs ? 20 : 10);
    ui->CBAuto->setEnabled(!trs);
    const QString agence = ui->EAgence->text().trimmed();
    const QString compte = ui->ECompte->text().trimmed();
    if (ui->CBAuto->isChecked()) {
        const QString cle = CleRIB(banque, agence, compte);
        // Written only when it differs, as setText would move the cursor to the end of an
        // unchanged key.
        if (ui->ECle->text() != cle) {
            ui->ECle->setText(cle);
        }
    }
    const QString cle = ui->ECle->text().trimmed();
    // An index of -1 leaves the list with no bank selected.
    ui->CBBanque->setCurrentIndex(m_ref.NombreAgences() > 0 ? m_ref.PositionBanque(banque) : -1);
    ui->LGenre->setText(rip   ? QStringLiteral("RIP (Relevé d'identité Postal)")
                        : trs ? QStringLiteral("TRS (Compte Special)")
                              : QStringLiteral("RIB (Relevé d'identité Bancaire)"));
    ui->EAgence->setEnabled(!rip && !trs);
    ui->ECle->setEnabled(!trs);

    const TKESO_Agenceinf* a = m_ref.AgenceParCle(banque + agence);
    // An empty message means accepted, and OK depends on it alone, not on whether the agency was
    // found. A TRS account skips VerifierRIB, so its message is empty.
    const QString message = trs ? QString() : VerifierRIB(banque, agence, cle, compte);
    // The warning is for details that are wrong, not for a right key whose agency the
    // referential does not list.
    const bool invalide = !message.isEmpty();
    ui->LNomAgenceCtrl->setText(a          ? a->nom
                                : invalide ? QStringLiteral("Coordonnée Bancaire Invalide")
                                           : QString());
    const int taille = ui->LNomAgenceCtrl->fontMetrics().height();
    // Three states: a warning for refused details, a tick for accepted details with a known
    // agency, and no icon for accepted details whose agency is not listed.
    if (invalide || a) {
        ui->IValide->setPixmap(style()
                                   ->standardIcon(invalide ? QStyle::SP_MessageBoxWarning
                                                           : QStyle::SP_DialogApplyButton)
                                   .pixmap(taille, taille));
    } else {
        ui->IValide->clear();
    }
    ui->BOk->setEnabled(message.isEmpty());
    if (!message.isEmpty()) {
        ui->LMessage->setStyleSheet(QStringLiteral("color: rgb(217,0,0);"));
        ui->LMessage->setText(message);
    } else {
        ui->LMessage->setStyleSheet(QString());
        ui->LMessage->setText(trs ? QStringLiteral("TRS -> ") + agence + compte + cle
                                  : (rip ? QStringLiteral("RIP -> ") : QStringLiteral("RIB -> ")) +
                                        banque + QStringLiteral(" - ") + agence +
                                        QStringLiteral(" - ") + compte + QStringLiteral(" - ") +
                                        cle);
    }
    ui->PDetails->setVisible(a != nullptr);
    if (a) {
        ui->LBanqueMere->setText(a->banque->description);
        ui->LSiege->setText(a->banque->siege);
        ui->LTel->setText(a->banque->tel);
        ui->LFax->setText(a->banque->fax);
        ui->LNomAgence->setText(a->nom);
        ui->LAdresse->setText(a->adresse);
    }
    m_verification = false;
}

// Swaps the buttons of the two tabs. BOk is disabled as well as hidden, and is not enabled again
// here on return: ChangerOnglet calls Verifier afterwards, which decides from the details.
void TFRIB::BoutonsReferentiel(bool referentiel) {
    for (QWidget* w : {ui->BQuit, ui->BNewBank, ui->BNewAgence, ui->BDelete, ui->BSave}) {
        w->setVisible(referentiel);
    }
    ui->BOk->setVisible(!referentiel);
    ui->BAnnuler->setVisible(!referentiel);
    if (referentiel) {
        ui->BOk->setEnabled(false);
    }
}

void TFRIB::ChangerOnglet(int index) {
    if (index == 1) {
        // Asked at each entry to the referential tab. No answer is treated like a wrong password.
        const auto mdp =
            Dialogs().input(this, {QStringLiteral("Mot de passe Requis"),
                                   QStringLiteral("Entrez  le mot de passe ..."), QString(), true});
        if (!mdp || !VerifierMotDePasseReferentiel(*mdp)) {
            // The refused tab is already current when currentChanged arrives, so it is switched
            // back. Signals are blocked or this slot would run again for index 0; the buttons and
            // tree have not been touched yet, so nothing needs undoing.
            const QSignalBlocker bloque(ui->PageControl1);
            ui->PageControl1->setCurrentIndex(0);
            return;
        }
        BoutonsReferentiel(true);
        ui->LFichier->setText(QFileInfo(m_ref.Chemin()).fileName() + QStringLiteral("  - ") +
                              m_ref.Version());
        RemplirArbre();
    } else {
        // The tree is emptied on leaving and rebuilt from the records at the next entry.
        ui->TVRef->clear();
        ui->PBanque->hide();
        ui->PAgence->hide();
        BoutonsReferentiel(false);
        Verifier();
    }
}

// Searches the top-level items one by one. They hold banks only, so the cast needs no look at
// RoleGenre. Null means that the bank has no item in the tree.
QTreeWidgetItem* TFRIB::NoeudBanque(const QString& code) const {
    for (int i = 0; i < ui->TVRef->topLevelItemCount(); ++i) {
        QTreeWidgetItem* n = ui->TVRef->topLevelItem(i);
        if (static_cast<TKESO_bankinf*>(n->data(0, RolePointeur).value<void*>())->code == code) {
            return n;
        }
    }
    return nullptr;
}

// Builds the tree from the list of agencies: a bank's item is made when its first agency is met
// and found again by code afterwards, so agencies of one bank need not follow each other.
void TFRIB::RemplirArbre() {
    ui->TVRef->clear();
    for (int i = 0; i < m_ref.NombreAgences(); ++i) {
        TKESO_Agenceinf* a = m_ref.Agence(i);
        QTreeWidgetItem* racine = NoeudBanque(a->banque->code);
        if (!racine) {
            racine = new QTreeWidgetItem(ui->TVRef, {Libelle(a->banque->code, a->banque->nom)});
            racine->setData(0, RoleGenre, GenreBanque);
            racine->setData(0, RolePointeur, QVariant::fromValue<void*>(a->banque));
        }
        auto* n = new QTreeWidgetItem(racine, {Libelle(a->code, a->nom)});
        n->setData(0, RoleGenre, GenreAgence);
        n->setData(0, RolePointeur, QVariant::fromValue<void*>(a));
    }
}

void TFRIB::AfficherNoeud() {
    QTreeWidgetItem* n = ui->TVRef->currentItem();
    // With no current item the kind is -1, which matches neither panel, so both are hidden.
    const int genre = n ? n->data(0, RoleGenre).toInt() : -1;
    ui->PBanque->setVisible(genre == GenreBanque);
    ui->PAgence->setVisible(genre == GenreAgence);
    // EcrireNoeud returns while this is set. A write in the middle of the filling would copy the
    // previous node's values, still in the other edits, into this record.
    m_affichage = true;
    if (genre == GenreBanque) {
        const auto* b = static_cast<TKESO_bankinf*>(n->data(0, RolePointeur).value<void*>());
        ui->EBCode->setText(b->code);
        ui->EBNom->setText(b->nom);
        ui->EBDescription->setText(b->description);
        ui->EBSiege->setText(b->siege);
        ui->EBTel->setText(b->tel);
        ui->EBFax->setText(b->fax);
    } else if (genre == GenreAgence) {
        const auto* a = static_cast<TKESO_Agenceinf*>(n->data(0, RolePointeur).value<void*>());
        ui->EACode->setText(a->code);
        ui->EANom->setText(a->nom);
        ui->EAAdresse->setText(a->adresse);
        ui->EACodePostal->setText(a->codePostal);
    }
    m_affichage = false;
}

// Copies the whole visible panel into the record in memory at each edit, then renews the item's
// label, which contains the name. The change is only marked here; Sauver is what calls
// Enregistrer.
void TFRIB::EcrireNoeud() {
    QTreeWidgetItem* n = ui->TVRef->currentItem();
    if (!n || m_affichage) {
        return;
    }
    if (n->data(0, RoleGenre).toInt() == GenreBanque) {
        auto* b = static_cast<TKESO_bankinf*>(n->data(0, RolePointeur).value<void*>());
        b->nom = ui->EBNom->text();
        b->description = ui->EBDescription->text();
        b->siege = ui->EBSiege->text();
        b->tel = ui->EBTel->text();
        b->fax = ui->EBFax->text();
        n->setText(0, Libelle(b->code, b->nom));
    } else {
        auto* a = static_cast<TKESO_Agenceinf*>(n->data(0, RolePointeur).value<void*>());
        a->nom = ui->EANom->text();
        a->adresse = ui->EAAdresse->text();
        a->codePostal = ui->EACodePostal->text();
        n->setText(0, Libelle(a->code, a->nom));
    }
    m_ref.SetModifie(true);
}

namespace {
// A code typed for a new bank or agency: 1 to `n` characters, padded with "0", a non-negative
// integer; "" when refused.
QString CodeSaisi(const std::optional<QString>& saisie, int n) {
    if (!saisie) {
        return {};
    }
    const QString t = saisie->trimmed();
    if (t.isEmpty() || t.size() > n) {
        return {};
    }
    // A minus sign is caught in two ways: for 3 characters, "-1" becomes "0-1", which toInt
    // refuses, while "-12" is left as it is and fails v >= 0. "12" gives "012".
    const QString code = Gauche0(t, n);
    bool ok = false;
    const int v = code.toInt(&ok);
    return ok && v >= 0 ? code : QString();
}
} // namespace

void TFRIB::NouvelleBanque() {
    const QString code =
        CodeSaisi(Dialogs().input(this, {QStringLiteral("Banque"),
                                         QStringLiteral("Tapez le code de la nouvelle Banque :"),
                                         QString(), false}),
                  3);
    if (code.isEmpty()) {
        return;
    }
    // A code already in the tree selects its item instead of adding a second bank.
    if (QTreeWidgetItem* n = NoeudBanque(code)) {
        ui->TVRef->setCurrentItem(n);
        return;
    }
    TKESO_bankinf* b = m_ref.AjouterBanque(code);
    auto* n = new QTreeWidgetItem(ui->TVRef, {Libelle(b->code, b->nom)});
    // Both roles are set before the item becomes current, because that change runs AfficherNoeud,
    // which reads them to choose and fill the panel.
    n->setData(0, RoleGenre, GenreBanque);
    n->setData(0, RolePointeur, QVariant::fromValue<void*>(b));
    ui->TVRef->setCurrentItem(n);
    ui->EBNom->setFocus();
}

void TFRIB::NouvelleAgence() {
    QTreeWidgetItem* n = ui->TVRef->currentItem();
    if (!n) {
        return;
    }
    // The tree has two levels: an agency's parent is its bank, and a bank has no parent. The new
    // agency thus goes under the selected bank, or beside the selected agency.
    QTreeWidgetItem* racine = n->parent() ? n->parent() : n;
    auto* b = static_cast<TKESO_bankinf*>(racine->data(0, RolePointeur).value<void*>());
    const QString code =
        CodeSaisi(Dialogs().input(this, {QStringLiteral("Agence"),
                                         QStringLiteral("Tapez le code de la nouvelle Agence :"),
                                         QString(), false}),
                  5);
    if (code.isEmpty()) {
        return;
    }
    // Agencies are looked up by bank code and agency code together, so two banks can use the same
    // agency code. For bank "001" and an input of "12" the key is "00100012".
    if (TKESO_Agenceinf* existante = m_ref.AgenceParCle(b->code + code)) {
        for (int i = 0; i < racine->childCount(); ++i) {
            if (racine->child(i)->data(0, RolePointeur).value<void*>() == existante) {
                ui->TVRef->setCurrentItem(racine->child(i));
                return;
            }
        }
    }
    TKESO_Agenceinf* a = m_ref.AjouterAgence(b, code);
    auto* enfant = new QTreeWidgetItem(racine, {Libelle(a->code, a->nom)});
    enfant->setData(0, RoleGenre, GenreAgence);
    enfant->setData(0, RolePointeur, QVariant::fromValue<void*>(a));
    ui->TVRef->setCurrentItem(enfant);
    ui->EANom->setFocus();
}

void TFRIB::Supprimer() {
    QTreeWidgetItem* n = ui->TVRef->currentItem();
    if (!n) {
        return;
    }
    const bool agence = n->data(0, RoleGenre).toInt() == GenreAgence;
    const QString texte = QStringLiteral(" Voulez-vous Confirmer la Suppression de l") +
                          (agence ? QStringLiteral("'agence") : QStringLiteral("a banque")) + u' ' +
                          n->text(0) + QStringLiteral("  ? ");
    if (Dialogs().message(this, {QMessageBox::Question, QStringLiteral("Confirmation"), texte,
                                 QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel}) !=
        QMessageBox::Ok) {
        return;
    }
    QTreeWidgetItem* parent = n->parent();
    // Position, parent and record pointer are taken now, as n can no longer be read after the
    // delete.
    const int position = parent ? parent->indexOfChild(n) : ui->TVRef->indexOfTopLevelItem(n);
    void* p = n->data(0, RolePointeur).value<void*>();
    // Items go before their records, so that none in the tree still points to a bank or agency
    // already removed.
    delete n; // the tree owns its items; removes it and its children
    if (agence) {
        m_ref.SupprimerAgence(static_cast<TKESO_Agenceinf*>(p));
    } else {
        m_ref.SupprimerBanque(static_cast<TKESO_bankinf*>(p));
    }
    const int reste = parent ? parent->childCount() : ui->TVRef->topLevelItemCount();
    if (reste > 0) {
        // Selects the item that took the deleted one's place, or the new last one: deleting index
        // 2 of 3 leaves 2 items, and qMin(2, 1) gives 1.
        const int i = qMin(position, reste - 1);
        ui->TVRef->setCurrentItem(parent ? parent->child(i) : ui->TVRef->topLevelItem(i));
    } else if (parent) {
        // The bank has lost its last agency, so the bank itself becomes current.
        ui->TVRef->setCurrentItem(parent);
    }
    // Refreshes the panels whatever the selection signals did; with an empty tree it hides both.
    AfficherNoeud();
}

void TFRIB::Sauver() {
    const QString chemin =
        Dialogs().saveFile(this, {QStringLiteral("Enregistrer le référentiel"), m_ref.Chemin(),
                                  QStringLiteral("*.ref (*.ref);;*.* (*)")});
    // An empty path is taken as a cancelled choice, without a message.
    if (chemin.isEmpty()) {
        return;
    }
    if (!m_ref.Enregistrer(chemin)) {
        AfficherErreur(QStringLiteral("Impossible d'enregistrer ") + chemin, QString(), this);
        return;
    }
    // Version() is read again after Enregistrer, and the name comes from the chosen path, which
    // may differ from the one opened.
    ui->LFichier->setText(QFileInfo(chemin).fileName() + QStringLiteral("  - ") + m_ref.Version());
}

// texte goes in and out: the form cuts it up, and it is replaced only after OK, so a cancelled
// dialog leaves the caller's value as it was.
bool EditerRIB(QString& texte, bool cleAutomatique, QWidget* parent) {
    TBankRef& referentiel = TBankRef::Instance();
    // What was refused in the referential files is told once per run.
    if (!referentiel.Avertissements().isEmpty() && !referentiel.avertissementsMontres) {
        // The flag is kept on the shared referential rather than on the form, which is built anew
        // at each call.
        referentiel.avertissementsMontres = true;
        AfficherMessage(referentiel.Avertissements().join(u'\n'), QString(), parent);
    }
    TFRIB form(referentiel, texte, cleAutomatique, parent);
    if (Dialogs().execForm(form) != QDialog::Accepted) {
        return false;
    }
    texte = form.Texte();
    return true;
}

#include "moc_UFRIB.cpp"
