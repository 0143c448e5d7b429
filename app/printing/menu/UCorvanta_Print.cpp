/*
 * Runs a document menu made of a controller and its dialog. Entries are added first; Executer then
 * puts the panels away, sets the language, and either prints a preselected entry at once or opens
 * the dialog. A row of the list is also the index of its entry in the controller, separators
 * included, and Suivant leads from that row to the entry's panel or straight to printing. Panels
 * are borrowed: they move into the dialog's page while shown and then go back to the parent they
 * came with. The language and the preselection flag live in the controller and are read by both
 * sides.
 */
#include "UCorvanta_Print.h"

#include "UCVDialogs.h"
#include "UCVSaisie.h"
#include "ui_UFCORVANTA_PRNMENU.h"

#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLayout>

#include <exception>

namespace {

const QString kListeFR = QStringLiteral("Liste des Documents Disponibles");
const QString kListeAR = QStringLiteral("قــائمـة الوثــائــق الموجــودة");

} // namespace

// Any `l` other than 1 gives the French title, even an empty one.
QString TCorvanta_Document::Titre(int l) const {
    return l == 1 && !titre_ar.isEmpty() ? titre_ar : titre_fr;
}

// ---- the form ----

TFCORVANTA_PRNMENU::TFCORVANTA_PRNMENU(TCorvanta_Print& controleur, QWidget* parent)
    : QDialog(parent), m_controleur(controleur), ui(std::make_unique<Ui::FCORVANTA_PRNMENU>()) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("FCORVANTA_PRNMENU"));
    connect(ui->BSuivant, &QPushButton::clicked, this, &TFCORVANTA_PRNMENU::Suivant);
    connect(ui->LBDocuments, &QListWidget::itemDoubleClicked, this, &TFCORVANTA_PRNMENU::Suivant);
    connect(ui->BPrecedent, &QPushButton::clicked, this, &TFCORVANTA_PRNMENU::Precedent);
    connect(ui->BImprimer, &QPushButton::clicked, this, &TFCORVANTA_PRNMENU::Imprimer);
    connect(ui->BAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->BAnnulerListe, &QPushButton::clicked, this, &QDialog::reject);
    // One button of the exclusive pair is enough: choosing Arabic unchecks French, so this signal
    // fires in both directions.
    connect(ui->RBFrancais, &QRadioButton::toggled, this, [this] { ConstruireListe(); });
    // Key presses reach the list before the dialog, so the filter has to sit on the list itself.
    ui->LBDocuments->installEventFilter(this);
    // A date of the panel shown that cannot be read keeps "Imprimer >>" off.
    new TGardeSaisies(this, ui->BImprimer);
    montrerPageListe(true);
}

bool TFCORVANTA_PRNMENU::eventFilter(QObject* objet, QEvent* evenement) {
    // Enter on a line of the list is "Suivant >>".
    if (objet == ui->LBDocuments && evenement->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent*>(evenement)->key();
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
            Suivant();
            // Consumes the key, which would otherwise go on to the dialog and could press its
            // default button as well.
            return true;
        }
    }
    return QDialog::eventFilter(objet, evenement);
}

// Defined here because destroying `ui` needs the complete form class, which the header only
// declares.
TFCORVANTA_PRNMENU::~TFCORVANTA_PRNMENU() = default;

QString TFCORVANTA_PRNMENU::TexteLigne(const TCorvanta_Document& doc, int numero, int langue) {
    if (doc.type == 0) {
        return QString(100, u'-');
    }
    // Entry 3 reads "03 - " and its title; a number of three digits is not cut.
    return QString::number(numero).rightJustified(2, u'0') + QStringLiteral(" - ") +
           doc.Titre(langue);
}

void TFCORVANTA_PRNMENU::ConstruireListe() {
    QListWidget* liste = ui->LBDocuments;
    // clear() loses the current row, so it is noted first and put back once the lines exist again.
    const int retenue = liste->currentRow();
    liste->clear();
    const int langue = LangueChoisie();
    int numero = 0;
    for (const auto& doc : m_controleur.Documents()) {
        // A separator takes a row but no number: types 5, 0, 7 give "01", the dashes, then "02".
        if (doc->type != 0) {
            ++numero;
        }
        liste->addItem(TexteLigne(*doc, numero, langue));
    }
    if (liste->count() > 0) {
        liste->setCurrentRow(0);
    }
    if (retenue >= 0 && retenue < liste->count()) {
        liste->setCurrentRow(retenue);
    }
    if (langue == 1) {
        liste->setLayoutDirection(Qt::RightToLeft);
        QFont f = font();
        f.setPointSize(10);
        f.setBold(false);
        f.setItalic(false);
        liste->setFont(f);
        ui->LListe->setText(kListeAR);
        // AlignAbsolute keeps the side as written; without it a right-to-left layout would swap
        // left and right.
        ui->LListe->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    } else {
        liste->setLayoutDirection(Qt::LeftToRight);
        liste->setFont(font());
        ui->LListe->setText(kListeFR);
        ui->LListe->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
    }
}

int TFCORVANTA_PRNMENU::LangueChoisie() const {
    return ui->RBArabe->isChecked() ? 1 : 0;
}

void TFCORVANTA_PRNMENU::ChoisirLangue(int langue) {
    // Either button's toggle rebuilds the list.
    (langue == 1 ? ui->RBArabe : ui->RBFrancais)->setChecked(true);
    // Still needed when the button was already checked: setChecked() then emits nothing, and
    // entries added since the last build would not be listed.
    ConstruireListe();
}

void TFCORVANTA_PRNMENU::MontrerLangues(bool visible) {
    ui->GBLangue->setVisible(visible);
}

void TFCORVANTA_PRNMENU::SelectionnerLigne(int ligne) {
    ui->LBDocuments->setCurrentRow(ligne);
}

QWidget* TFCORVANTA_PRNMENU::PageParametres() const {
    return ui->PPage;
}

bool TFCORVANTA_PRNMENU::SurPageParametres() const {
    // isHidden() reads the page's own flag, so the answer is right even while the dialog itself is
    // not on screen.
    return ui->PListe->isHidden();
}

// The entry of the current row, or null when no row is current or the row is a separator. It
// relies on ConstruireListe adding exactly one row per entry, in the same order.
TCorvanta_Document* TFCORVANTA_PRNMENU::documentChoisi() const {
    const int ligne = ui->LBDocuments->currentRow();
    const auto& docs = m_controleur.Documents();
    if (ligne < 0 || ligne >= int(docs.size()) || ui->LBDocuments->currentItem() == nullptr ||
        docs[std::size_t(ligne)]->type == 0) {
        return nullptr;
    }
    return docs[std::size_t(ligne)].get();
}

void TFCORVANTA_PRNMENU::montrerPageListe(bool liste) {
    ui->PListe->setVisible(liste);
    ui->PPage->setVisible(!liste);
    ui->PTitre->setVisible(!liste);
    ui->PBoutons->setVisible(!liste);
    // The window takes the size of the page shown: a tall page seen before must not leave it
    // taller than the screen.
    layout()->activate();
    // The hints are read after activate(), so they count the page just switched. The height is the
    // plain size hint, which lets the window shrink again.
    resize(minimumSizeHint().expandedTo(sizeHint()).width(), sizeHint().height());
}

void TFCORVANTA_PRNMENU::Suivant() {
    // Stored before anything else, as the title below and Imprimer take the language from the
    // controller.
    m_controleur.m_langue = LangueChoisie();
    TCorvanta_Document* doc = documentChoisi();
    if (doc == nullptr) {
        return;
    }
    ui->LTitle->setText(doc->Titre(m_controleur.m_langue));
    m_controleur.MasquerPanneaux();
    // The pointer is null when the entry was added without a panel, and also once its panel has
    // been deleted; both cases print directly.
    if (doc->panneau) {
        montrerPageListe(false);
        m_controleur.montrerPanneau(*doc);
    } else {
        Imprimer();
    }
}

void TFCORVANTA_PRNMENU::Precedent() {
    montrerPageListe(true);
    m_controleur.MasquerPanneaux();
    ui->LBDocuments->setFocus();
}

void TFCORVANTA_PRNMENU::ActiverBoutons(bool actifs) {
    for (QPushButton* b :
         {ui->BPrecedent, ui->BImprimer, ui->BAnnuler, ui->BSuivant, ui->BAnnulerListe}) {
        b->setEnabled(actifs);
    }
    if (actifs && m_controleur.Preselection()) {
        ui->BPrecedent->setEnabled(false);
    }
}

void TFCORVANTA_PRNMENU::Imprimer() {
    TCorvanta_Document* doc = documentChoisi();
    if (doc == nullptr) {
        return;
    }
    doc->langue = m_controleur.m_langue;
    // The buttons go off before the callback runs, and processEvents() lets them repaint and drops
    // clicks already waiting, so one print cannot start another from here. imprimer() lets no
    // exception through, so they come back on even after a failure.
    ActiverBoutons(false);
    QCoreApplication::processEvents();
    m_controleur.imprimer(*doc);
    ActiverBoutons(true);
}

// ---- the controller ----

TCorvanta_Print::TCorvanta_Print(Rappel surPanneau, Rappel surImpression, QWidget* parent)
    : m_surPanneau(std::move(surPanneau)), m_surImpression(std::move(surImpression)),
      m_forme(std::make_unique<TFCORVANTA_PRNMENU>(*this, parent)) {}

TCorvanta_Print::~TCorvanta_Print() {
    // The panels must leave the page before the form is destroyed, since Qt deletes the children
    // of a widget with it.
    MasquerPanneaux();
}

void TCorvanta_Print::AjouterDocument(int type, const QString& titre_fr, QWidget* panneau,
                                      const QString& titre_ar) {
    auto doc = std::make_unique<TCorvanta_Document>();
    doc->type = type;
    doc->titre_fr = titre_fr;
    doc->titre_ar = titre_ar;
    if (panneau != nullptr) {
        doc->panneau = panneau;
        // Noted now, because montrerPanneau changes the parent later.
        doc->parent_origine = panneau->parentWidget();
        // The panel blends into the menu's page: no frame, the page's colours and font.
        if (auto* cadre = qobject_cast<QFrame*>(panneau)) {
            cadre->setFrameShape(QFrame::NoFrame);
        }
        panneau->setWindowTitle(QString());
        panneau->setAutoFillBackground(false);
        panneau->setFont(m_forme->font());
        panneau->hide();
    }
    // Each entry is allocated on its own, so references to it stay valid when the vector grows.
    m_documents.push_back(std::move(doc));
}

void TCorvanta_Print::MasquerPanneaux() {
    for (const auto& doc : m_documents) {
        if (!doc->panneau) {
            continue;
        }
        doc->panneau->hide();
        // A panel that had no parent, or whose parent has been deleted, is only hidden and stays
        // where it is.
        if (doc->parent_origine && doc->panneau->parentWidget() != doc->parent_origine) {
            if (QLayout* l = m_forme->PageParametres()->layout()) {
                l->removeWidget(doc->panneau);
            }
            doc->panneau->setParent(doc->parent_origine);
        }
    }
}

void TCorvanta_Print::montrerPanneau(TCorvanta_Document& doc) {
    QWidget* page = m_forme->PageParametres();
    if (doc.panneau->parentWidget() != page) {
        doc.panneau->setParent(page);
        page->layout()->addWidget(doc.panneau);
    }
    // setParent() hides the widget it moves, so show() has to come after it. The callback runs
    // last, on a panel already in place.
    doc.panneau->show();
    if (m_surPanneau) {
        m_surPanneau(doc);
    }
}

void TCorvanta_Print::imprimer(TCorvanta_Document& doc) {
    if (!m_surImpression) {
        return;
    }
    // A document that fails simply does not appear; the menu stays usable.
    try {
        m_surImpression(doc);
    } catch (const std::exception&) {
    } catch (...) {
    }
}

void TCorvanta_Print::Executer(int type, int langue) {
    MasquerPanneaux();
    m_forme->MontrerLangues(langue >= 0);
    // A negative `langue` hides the choice and means French.
    m_forme->ChoisirLangue(langue == 1 ? 1 : 0);
    m_langue = m_forme->LangueChoisie();
    m_preselection = false;
    if (type != 0) {
        // The first entry of that type wins. With types 5, 0, 14, asking for 14 selects row 2. If
        // none matches, the flag stays false and the dialog opens as without preselection.
        for (std::size_t i = 0; i < m_documents.size(); ++i) {
            if (m_documents[i]->type != type) {
                continue;
            }
            m_forme->SelectionnerLigne(int(i));
            m_preselection = true;
            if (!m_documents[i]->panneau) {
                // Imprimer is bypassed on this path, so the entry gets its language here; the
                // dialog never opens.
                m_documents[i]->langue = m_langue;
                imprimer(*m_documents[i]);
                return;
            }
            // Suivant works on the current row, so the row is selected first. ActiverBoutons then
            // finds the flag set and switches "<< Précédent" off.
            m_forme->Suivant();
            m_forme->ActiverBoutons(true);
            break;
        }
    }
    Dialogs().execForm(*m_forme);
    MasquerPanneaux();
}

#include "moc_UCorvanta_Print.cpp"
