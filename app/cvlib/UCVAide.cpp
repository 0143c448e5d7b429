/*
 * Shows the user guide in one help window, opened at the anchor that suits the window in front.
 * AfficherAide finds or builds that window, attaches it to the caller's window, then puts the name
 * chosen by PageAide in the guide's URL as its fragment. While the page loads, the browser
 * subclass shrinks its pictures to the page. No pointer to the window is kept between calls: it is
 * searched for by object name, and it deletes itself when closed.
 */
#include "UCVAide.h"

#include "UCVFichiers.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QInputDialog>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kNomAide = QStringLiteral("FenetreAide");

// The guide's pictures are screenshots of whole screens: shown no wider than the page.
class TNavigateurAide : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

protected:
    // Whatever is not an image passes through unchanged. An image goes back as a decoded QImage,
    // already converted and reduced.
    QVariant loadResource(int type, const QUrl& nom) override {
        QVariant v = QTextBrowser::loadResource(type, nom);
        if (type != QTextDocument::ImageResource) {
            return v;
        }
        QImage image;
        if (v.canConvert<QImage>()) {
            image = v.value<QImage>();
        }
        // For a local file the base class hands back the raw bytes, so the picture still has to be
        // decoded here.
        if (image.isNull() && v.typeId() == QMetaType::QByteArray) {
            image.loadFromData(v.toByteArray());
        }
        if (image.isNull()) {
            return v;
        }
        // Palette pictures are drawn blank by the text engine: true colours.
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // The floor of 400 keeps pictures legible when the viewport is narrower than 490 pixels.
        // With a viewport of 870 the limit is 780: a picture 1920 wide shrinks to 780 with its
        // proportions kept, one 500 wide is left alone.
        const int largeur = qMax(400, viewport()->width() - 90);
        if (image.width() > largeur) {
            image = image.scaledToWidth(largeur, Qt::SmoothTransformation);
        }
        return image;
    }
};

} // namespace

QString FichierGuide() {
    return QDir(DossierProgramme()).filePath(QStringLiteral("GuideutilisationQORDA1.htm"));
}

// Goes from the most specific answer to the least: focused part, window property, object name, box
// title. The first match wins, and an empty result makes the guide open without an anchor.
QString PageAide(const QWidget* fenetre) {
    if (!fenetre) {
        return {};
    }
    // A part of the window with a page of its own (a group of the tab in front), where the
    // focus is; then the window's own page.
    for (const QWidget* w = fenetre->focusWidget(); w && w != fenetre; w = w->parentWidget()) {
        // The walk climbs from the focused widget through its parents, so the innermost part with
        // a page wins. It stops before the window itself, whose own property is read next.
        const QString partie = w->property("aide").toString();
        if (!partie.isEmpty()) {
            return partie;
        }
    }
    const QString propre = fenetre->property("aide").toString();
    if (!propre.isEmpty()) {
        return propre;
    }
    // Keys are compared whole and with case against objectName, so renaming a form means changing
    // its entry here too.
    static const std::pair<const char*, const char*> pages[] = {
        {"TFSTOCK3", "mouvements"},
        {"TFArticle", "preparer"},
        {"TFFournisseur", "fournisseurs"},
        {"TFFacture", "fournisseurs"},
        {"TFRIB", "rib"},
        {"FEffectifs", "effectifs"},
        {"FPersonne", "effectifs"},
        {"FMenuRepas", "effectifs"},
        {"FMENU_HEBDOMADAIRE_FR", "imprimer"},
        {"FMENU_HEBDOMADAIRE_AR", "imprimer"},
        {"FCORVANTA_PRNMENU", "imprimer"},
        {"TFEtat_mensuel", "imprimer"},
        {"TPrevForm", "imprimer"},
        {"FOptions", "identite"},
        {"FIdentiteOrganisme", "identite"},
        {"FUserList", "utilisateurs"},
        {"FUpdateUser", "utilisateurs"},
        {"FChangePassword", "utilisateurs"},
        {"FCHECKPWD", "utilisateurs"},
        {"FPWD", "utilisateurs"},
        {"FPrepareDos", "preparer"},
        {"FConvertir", "access"},
        {"FJournal", "cloture"},
        {"TFInventaire", "inventaire"},
        {"TFDenreesSurveiller", "inventaire"},
    };
    for (const auto& [nom, page] : pages) {
        if (fenetre->objectName() == QLatin1String(nom)) {
            return QString::fromLatin1(page);
        }
    }
    // Message and input boxes have no name of their own: their title says which step they ask.
    if (qobject_cast<const QMessageBox*>(fenetre) || qobject_cast<const QInputDialog*>(fenetre)) {
        // These keys must equal the titles given where the boxes are created. They hold accents,
        // hence fromUtf8 below rather than the Latin-1 comparison used for object names.
        static const std::pair<const char*, const char*> boites[] = {
            {"Clôturer le mois", "cloture"},  {"Rouvrir un mois", "cloture"},
            {"Mois clôturé", "cloture"},      {"Mois clôturé modifié", "cloture"},
            {"Restaurer ce point", "points"},
        };
        for (const auto& [titre, page] : boites) {
            if (fenetre->windowTitle() == QString::fromUtf8(titre)) {
                return QString::fromLatin1(page);
            }
        }
    }
    return {};
}

// A null `devant` is accepted: the help window then has no parent and the guide opens without an
// anchor.
void AfficherAide(QWidget* devant) {
    QWidget* parent = devant ? devant->window() : nullptr;
    QWidget* aide = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == kNomAide) {
            aide = w;
        }
    }
    if (!aide) {
        // Qt::Window keeps it a separate window although it has a parent, which also destroys it
        // when it is itself destroyed.
        aide = new QWidget(parent, Qt::Window);
        aide->setObjectName(kNomAide);
        // Closing destroys the window, so the search above finds nothing next time and a new one
        // is built.
        aide->setAttribute(Qt::WA_DeleteOnClose);
        aide->setWindowTitle(QStringLiteral("Qorda — Aide"));
        auto* disposition = new QVBoxLayout(aide);
        disposition->setContentsMargins(0, 0, 0, 0);
        auto* texte = new TNavigateurAide(aide);
        // This name and the label's are what findChild looks for further down, whether the window
        // is new or reused.
        texte->setObjectName(QStringLiteral("TBAide"));
        texte->setOpenExternalLinks(true);
        disposition->addWidget(texte);
        auto* absent = new QLabel(aide);
        absent->setObjectName(QStringLiteral("LAideAbsente"));
        absent->setWordWrap(true);
        absent->setMargin(12);
        absent->hide();
        disposition->addWidget(absent);
        auto* fermer = new QShortcut(QKeySequence(Qt::Key_Escape), aide);
        QObject::connect(fermer, &QShortcut::activated, aide, &QWidget::close);
        // Most of the screen's height, a readable width.
        const QRect ecran =
            (parent ? parent->screen() : QApplication::primaryScreen())->availableGeometry();
        // A screen 1920 by 1080 gives 900 by 972; one 800 wide gives a width of 760.
        aide->resize(qMin(900, ecran.width() - 40), ecran.height() * 9 / 10);
    } else if (aide->parentWidget() != parent) {
        // Following the window in front: a modal editor blocks every window but its own.
        const QRect cadre = aide->geometry();
        // setParent resets the window flags and hides the widget, so the flag is passed again, the
        // geometry is put back, and the final show() is needed even for a window that was already
        // open.
        aide->setParent(parent, Qt::Window);
        aide->setGeometry(cadre);
    }
    auto* texte = aide->findChild<QTextBrowser*>(QStringLiteral("TBAide"));
    auto* absent = aide->findChild<QLabel*>(QStringLiteral("LAideAbsente"));
    const QString guide = FichierGuide();
    const bool present = QFileInfo::exists(guide);
    // Tested at each call, so the browser and the notice swap places if the guide appears or
    // disappears while the window is open.
    texte->setVisible(present);
    absent->setVisible(!present);
    if (present) {
        QUrl url = QUrl::fromLocalFile(guide);
        const QString page = PageAide(devant ? devant->window() : nullptr);
        if (!page.isEmpty()) {
            url.setFragment(page);
        }
        // The same document again only scrolls to the page.
        texte->setSource(url);
    } else {
        absent->setText(QStringLiteral("Le guide d'utilisation est introuvable : ") + guide);
    }
    aide->show();
    // A reused window may be visible but covered, and it needs the keyboard for its Escape
    // shortcut to work.
    aide->raise();
    aide->activateWindow();
}
