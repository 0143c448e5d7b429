/*
 * Previews the pages of a report in a window with commands for turning pages, zooming, opening,
 * saving, PDF export and printing. DefinirPages hands over the page store and the preparing
 * function before the window is shown; the first showEvent then queues Ouvrir, which prepares the
 * pages and enables the window. After that, buttons, shortcuts and the wheel share the same
 * methods, with AllerPage keeping the viewer, the page list and the store's current page in step.
 * The page number and zoom are held by the viewer, not by the window.
 */
#include "UPrevForm.h"

#include "ui_UPrevForm.h"

#include "UApercuPages.h"
#include "UCVDialogs.h"
#include "UCVFormulaires.h"
#include "UFDLGPrint.h"
#include "UFZoom.h"
#include "ULancerEtat.h"
#include "UPagesEtat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QShortcut>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>

#include <array>

namespace {

const QString kFiltre = QStringLiteral("Fichiers QuickRep (*.QRP);;Tous les Fichiers (*.*)");
// Each value serves twice in TickZoom: as the percentage added to 100 and as the next timer
// interval in milliseconds.
constexpr std::array<int, 3> kEffetZoom = {10, 5, 0};

} // namespace

TPrevForm::TPrevForm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TPrevForm>()) {
    ui->setupUi(this);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // Kept as a replaceable function; this default prints on the current printer, with this window
    // as the parent of any message.
    imprimer = [this](TPagesEtat& pages) { return ImprimerEtat(pages, this); };

    QStyle* s = style();
    ui->BOuvrir->setIcon(s->standardIcon(QStyle::SP_DialogOpenButton));
    ui->BEnregistrer->setIcon(s->standardIcon(QStyle::SP_DialogSaveButton));
    ui->BExporterPdf->setIcon(s->standardIcon(QStyle::SP_FileIcon));
    ui->BZoomIn->setIcon(s->standardIcon(QStyle::SP_ArrowUp));
    ui->BZoomOut->setIcon(s->standardIcon(QStyle::SP_ArrowDown));
    ui->BZoom->setIcon(s->standardIcon(QStyle::SP_FileDialogContentsView));
    ui->BImprimer->setIcon(s->standardIcon(QStyle::SP_DialogApplyButton));
    ui->BPrecedente->setIcon(s->standardIcon(QStyle::SP_ArrowBack));
    ui->BSuivante->setIcon(s->standardIcon(QStyle::SP_ArrowForward));
    ui->BCalculatrice->setIcon(s->standardIcon(QStyle::SP_ComputerIcon));
    ui->BFermer->setIcon(s->standardIcon(QStyle::SP_DialogCloseButton));

    m_nombrePages = new QLabel(this);
    m_nombrePages->setObjectName(QStringLiteral("NombrePages"));
    QFont gras = m_nombrePages->font();
    gras.setBold(true);
    gras.setPointSize(10);
    m_nombrePages->setFont(gras);
    ui->StatusBar1->addWidget(m_nombrePages);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    connect(m_timer, &QTimer::timeout, this, &TPrevForm::TickZoom);

    connect(ui->BOuvrir, &QToolButton::clicked, this, &TPrevForm::ActionOuvrir);
    connect(ui->BEnregistrer, &QToolButton::clicked, this, &TPrevForm::ActionEnregistrer);
    connect(ui->BExporterPdf, &QToolButton::clicked, this, &TPrevForm::ActionExporterPdf);
    // ChangerZoom ignores a result outside 1 to 300, so stepping down from 25 or up from 300
    // changes nothing.
    connect(ui->BZoomIn, &QToolButton::clicked, this, [this] { ChangerZoom(Zoom() + 25); });
    connect(ui->BZoomOut, &QToolButton::clicked, this, [this] { ChangerZoom(Zoom() - 25); });
    connect(ui->BZoom, &QToolButton::clicked, this, &TPrevForm::ActionZoom);
    connect(ui->BImprimer, &QToolButton::clicked, this, &TPrevForm::ActionImprimer);
    connect(ui->BPrecedente, &QToolButton::clicked, this, [this] { AllerPage(NumeroPage() - 1); });
    connect(ui->BSuivante, &QToolButton::clicked, this, [this] { AllerPage(NumeroPage() + 1); });
    // activated comes only from the user's choice, so AllerPage can set the list's index without
    // being called again. The index starts at 0, page numbers at 1.
    connect(ui->CBPage, &QComboBox::activated, this, [this](int i) { AllerPage(i + 1); });
    connect(ui->BCalculatrice, &QToolButton::clicked, this, [] { Calculatrice(); });
    connect(ui->BFermer, &QToolButton::clicked, this, &QDialog::reject);
    connect(ui->QRPreview1, &TApercuPages::TournerPage, this,
            [this](int sens) { AllerPage(NumeroPage() + sens); });

    // Keyboard: pages with Page Up/Down, Home and End, zoom with + and -.
    const std::array<std::pair<QKeySequence, std::function<void()>>, 10> touches = {{
        {QKeySequence(Qt::Key_PageDown), [this] { AllerPage(NumeroPage() + 1); }},
        {QKeySequence(Qt::Key_PageUp), [this] { AllerPage(NumeroPage() - 1); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { AllerPage(1); }},
        {QKeySequence(Qt::CTRL | Qt::Key_End),
         [this] { AllerPage(m_pages ? m_pages->NombrePages() : 1); }},
        {QKeySequence(Qt::Key_Plus), [this] { ChangerZoom(Zoom() + 25); }},
        {QKeySequence(Qt::Key_Minus), [this] { ChangerZoom(Zoom() - 25); }},
        {QKeySequence(QKeySequence::Open), [this] { ActionOuvrir(); }},
        {QKeySequence(QKeySequence::Save), [this] { ActionEnregistrer(); }},
        {QKeySequence(QKeySequence::Print), [this] { ActionImprimer(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_E), [this] { ActionExporterPdf(); }},
    }};
    for (const auto& [touche, action] : touches) {
        auto* raccourci = new QShortcut(touche, this);
        // The actions are the same as those of the buttons, so the limits and checks in the
        // methods hold for the keyboard too.
        connect(raccourci, &QShortcut::activated, this, action);
    }
    Repeindre();
}

TPrevForm::~TPrevForm() = default;

TApercuPages* TPrevForm::Apercu() const {
    return ui->QRPreview1;
}

bool TPrevForm::EffetZoomEnCours() const {
    return m_timer->isActive();
}

int TPrevForm::Zoom() const {
    return ui->QRPreview1->Zoom();
}

int TPrevForm::NumeroPage() const {
    return ui->QRPreview1->NumeroPage();
}

void TPrevForm::DefinirPages(TPagesEtat& pages, std::function<void()> preparer) {
    // Only the address is kept: the store must stay alive while the window uses it.
    m_pages = &pages;
    m_preparer = std::move(preparer);
    connect(&pages, &TPagesEtat::PageDisponible, this, [this](int n) {
        m_nombrePages->setText(QStringLiteral(" Préparation : page %1").arg(n));
        EffetZoom();
        // The preparation runs on this thread, so events are handled here to let the window
        // repaint and the zoom timer tick. User input is held back so that no command can start
        // halfway through.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    ui->QRPreview1->DefinirPages(&pages);
}

void TPrevForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A window can be shown more than once; the pages are prepared the first time only.
    if (!m_ouverture) {
        m_ouverture = true;
        // The zero delay lets showEvent return first, so the preparation starts from the event
        // loop and not inside the event.
        QTimer::singleShot(0, this, &TPrevForm::Ouvrir);
    }
}

void TPrevForm::Ouvrir() {
    // The window stays disabled until the end of this method; Repeindre respects that by testing
    // m_ouvert.
    setEnabled(false);
    ui->QRPreview1->DefinirZoom(100);
    ui->QRPreview1->DefinirNumeroPage(1);
    if (m_preparer) {
        // The function is moved out and the member cleared before the call, so it runs once and
        // stays alive while it runs.
        const auto preparer = std::move(m_preparer);
        m_preparer = nullptr;
        preparer();
    }
    // The prepared pages go through a file of prepared pages and back, as a saved file would.
    // Without a temporary folder the pages already in memory are shown as they are.
    if (m_pages) {
        const QString dossier = QDir::tempPath();
        if (!dossier.isEmpty() && QFileInfo(dossier).isDir()) {
            // The folder and its file are deleted when this object goes out of scope at the end of
            // the block; m_fichierTemporaire then holds only the path.
            QTemporaryDir temporaire(dossier + QStringLiteral("/qorda-apercu-XXXXXX"));
            if (temporaire.isValid()) {
                m_fichierTemporaire = temporaire.filePath(QStringLiteral("apercu.qrp"));
                QFile::remove(m_fichierTemporaire);
                QString erreur;
                // If the file cannot be written, the load is skipped and the pages in memory stay
                // in use.
                if (m_pages->Enregistrer(m_fichierTemporaire, &erreur)) {
                    m_pages->Charger(m_fichierTemporaire, &erreur);
                }
            }
        }
    }
    // The list comes first, because AllerPage selects an entry in it.
    RemplirListe();
    AllerPage(1);
    // Set only after the first page has been drawn, so Repeindre does not enable the window too
    // early.
    m_ouvert = true;
    setEnabled(true);
    ui->QRPreview1->setFocus();
}

void TPrevForm::RemplirListe() {
    ui->CBPage->clear();
    const int n = m_pages ? m_pages->NombrePages() : 0;
    for (int i = 1; i <= n; ++i) {
        ui->CBPage->addItem(QStringLiteral("Page:") + QString::number(i));
    }
    if (n > 0) {
        ui->CBPage->setCurrentIndex(0);
    }
}

void TPrevForm::Repeindre() {
    setEnabled(false);
    ui->QRPreview1->Repeindre();
    const int n = m_pages ? m_pages->NombrePages() : 0;
    m_nombrePages->setText(QStringLiteral(" Nombre de page : ") + QString::number(n));
    // The window is enabled again before the opening has begun or after it has ended. Between the
    // two, m_ouverture is true and m_ouvert false, so a repaint during the preparation leaves it
    // disabled.
    setEnabled(m_ouvert || !m_ouverture);
}

void TPrevForm::AllerPage(int page) {
    const int n = m_pages ? m_pages->NombrePages() : 0;
    // Requests outside the pages are ignored, so callers may pass the current page plus or minus 1
    // unchecked. With no pages, page 1 is still let through, so that the blank sheet and the count
    // of 0 get drawn.
    if (page < 1 || page > std::max(n, 1)) {
        return;
    }
    ui->QRPreview1->DefinirNumeroPage(page);
    if (m_pages) {
        m_pages->pageCourante = page;
    }
    // The list may hold fewer entries than the page number, for instance none when the report is
    // empty.
    if (page - 1 < ui->CBPage->count()) {
        ui->CBPage->setCurrentIndex(page - 1);
    }
    Repeindre();
}

void TPrevForm::ChangerZoom(int zoom) {
    if (zoom > 0 && zoom <= 300) {
        ui->QRPreview1->DefinirZoom(zoom);
        Repeindre();
    }
}

// Each page made available restarts the effect: 110 %, 105 %, then 100 %.
void TPrevForm::EffetZoom() {
    // start on a running timer restarts it, so pages arriving less than 100 ms apart keep putting
    // off the first step.
    m_pasZoom = 0;
    m_timer->start(100);
}

void TPrevForm::TickZoom() {
    // Successive ticks give zoom 110 with a 10 ms interval, 105 with 5 ms, then 100 with 0. The
    // index is held at the last entry, so a further tick would still read 0.
    const int valeur = kEffetZoom[size_t(std::min<int>(m_pasZoom, int(kEffetZoom.size()) - 1))];
    ++m_pasZoom;
    m_timer->setInterval(valeur);
    ui->QRPreview1->DefinirZoom(100 + valeur);
    Repeindre();
    if (valeur == 0) {
        // An interval of 0 would fire without pause, so the timer must stop at the last step.
        m_timer->stop();
    }
}

void TPrevForm::ActionOuvrir() {
    if (!m_pages) {
        return;
    }
    const QString chemin =
        Dialogs().openFile(this, FileRequest{QStringLiteral("Ouvrir"), QString(), kFiltre});
    // Covers a cancelled dialog as well as a typed name that does not exist.
    if (chemin.isEmpty() || !QFileInfo::exists(chemin)) {
        return;
    }
    QString erreur;
    if (m_pages->Charger(chemin, &erreur)) {
        m_pages->titre = QFileInfo(chemin).fileName();
    } else {
        // The store is cleared after a failed load, then the list and page are reset below just as
        // after a successful one.
        m_pages->Vider();
        AfficherErreur(erreur, QStringLiteral("Ouvrir"), this);
    }
    RemplirListe();
    AllerPage(1);
}

void TPrevForm::ActionEnregistrer() {
    if (!m_pages) {
        return;
    }
    QString chemin =
        Dialogs().saveFile(this, FileRequest{QStringLiteral("Enregistrer"), QString(), kFiltre});
    if (chemin.isEmpty()) {
        return;
    }
    // Only a name without a suffix is completed: "rapport" becomes "rapport.QRP", while
    // "rapport.v2" stays as typed.
    if (QFileInfo(chemin).suffix().isEmpty()) {
        chemin += QStringLiteral(".QRP");
    }
    QString erreur;
    if (!m_pages->Enregistrer(chemin, &erreur)) {
        AfficherErreur(erreur, QStringLiteral("Enregistrer"), this);
    }
}

void TPrevForm::ActionExporterPdf() {
    if (!m_pages) {
        return;
    }
    QString chemin = Dialogs().saveFile(
        this, FileRequest{QStringLiteral("Exporter en PDF"), QString(),
                          QStringLiteral("Documents PDF (*.pdf);;Tous les Fichiers (*.*)")});
    if (chemin.isEmpty()) {
        return;
    }
    // Another suffix is kept as typed; the pages are still exported as PDF.
    if (QFileInfo(chemin).suffix().isEmpty()) {
        chemin += QStringLiteral(".pdf");
    }
    QString erreur;
    if (!m_pages->ExporterPdf(chemin, &erreur)) {
        AfficherErreur(erreur, QStringLiteral("Exporter en PDF"), this);
    }
}

void TPrevForm::ActionZoom() {
    const std::optional<TChoixZoom> choix = DialogueZoom(Zoom(), this);
    if (!choix) {
        return;
    }
    switch (choix->genre) {
    case TChoixZoom::Pourcentage:
        // The dialog has already limited a percentage to 1 to 300. The two fits below are computed
        // by the viewer, which sets a lower limit of 1 but no upper one.
        ui->QRPreview1->DefinirZoom(choix->zoom);
        break;
    case TChoixZoom::LargeurPage:
        ui->QRPreview1->AjusterLargeur();
        break;
    case TChoixZoom::PageEntiere:
        ui->QRPreview1->AjusterPage();
        break;
    }
    // The viewer has already redrawn itself; this brings the status text up to date too.
    Repeindre();
}

void TPrevForm::ActionImprimer() {
    if (!m_pages || m_pages->NombrePages() == 0) {
        return;
    }
    int premiere = 1;
    // Goes into the dialog as the page count and comes back as the last page to print.
    int derniere = m_pages->NombrePages();
    int copies = 1;
    if (!DialogueImpression(NumeroPage(), premiere, derniere, copies, this)) {
        return;
    }
    // The print function receives nothing but the store, so the range and the copies travel in it.
    m_pages->premierePage = premiere;
    m_pages->dernierePage = derniere;
    m_pages->copies = copies;
    if (imprimer) {
        imprimer(*m_pages);
    }
}

#include "moc_UPrevForm.cpp"
