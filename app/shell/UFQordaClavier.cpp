// The whole window by keyboard: the menu bar from F10, the day's keys, Tab out of grids.

#include "UFQorda.h"

#include "ui_UFQorda.h"

#include "UCVLocale.h"
#include "UDB.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QMenuBar>
#include <QProxyStyle>
#include <QShortcut>
#include <QStyleOption>

namespace {

// Alt alone already hands the keyboard to the menu bar, but Fusion lights a title only while
// its menu is open: the user saw nothing and thought the key did nothing. The title the
// arrows are on is lit while the bar holds the keyboard.
class TStyleBarreMenus : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_MenuBarItem && widget && widget->hasFocus() &&
            (option->state & State_Selected)) {
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                QStyleOptionMenuItem allume(*item);
                allume.state |= State_Sunken;
                QProxyStyle::drawControl(element, &allume, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

} // namespace

void OuvrirBarreMenus(QMainWindow* fenetre) {
    QMenuBar* barre = fenetre->menuBar();
    for (QAction* a : barre->actions()) {
        if (a->isVisible() && a->isEnabled() && !a->isSeparator()) {
            barre->setActiveAction(a);
            return;
        }
    }
}

void TFQorda::ouvrirCalendrier() {
    auto* popup = new QCalendarWidget(this);
    popup->setObjectName(QStringLiteral("CalendrierJour"));
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setWindowFlags(Qt::Popup);
    popup->setGridVisible(true);
    popup->setFirstDayOfWeek(Qt::Sunday);
    if (fdb) {
        popup->setDateRange(QDate(fdb->gestion, 1, 1), QDate(fdb->gestion, 12, 31));
    }
    const QDate lu = TexteEnDate(m_boiteDate->text());
    popup->setSelectedDate(lu.isValid() ? lu : (fdb ? fdb->DateTravail() : QDate()));
    connect(popup, &QCalendarWidget::activated, this, [this, popup](const QDate& jour) {
        popup->close();
        // The box closed when the calendar took the focus: the day is taken from here.
        m_boiteDate->hide();
        if (fdb && jour.isValid() && jour != fdb->DateTravail()) {
            ChangerJour(jour);
        }
    });
    connect(popup, &QCalendarWidget::clicked, popup, &QCalendarWidget::activated);
    popup->adjustSize();
    popup->move(m_boiteDate->mapToGlobal(QPoint(0, m_boiteDate->height())));
    popup->show();
    popup->setFocus();
}

void TFQorda::installerClavier() {
    // Beside the sheet keys F4/F5: the day before and after, and the exit beside Insert's entry.
    ui->Action_prev_date->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    ui->Action_next_date->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    ui->Action_ajouter_mvt_sortie->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // The day box by keyboard; its calendar for the mouse.
    ui->Action_journee->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    addAction(ui->Action_journee);
    QAction* calendrier = m_boiteDate->addAction(
        QIcon::fromTheme(QStringLiteral("x-office-calendar"),
                         style()->standardIcon(QStyle::SP_FileDialogDetailedView)),
        QLineEdit::TrailingPosition);
    calendrier->setObjectName(QStringLiteral("ACalendrierJour"));
    calendrier->setToolTip(QStringLiteral("Calendrier"));
    connect(calendrier, &QAction::triggered, this, &TFQorda::ouvrirCalendrier);
    // An action's key works only when the action belongs to a widget of the window.
    addAction(ui->Action_ajouter_mvt_sortie);

    auto* style = new TStyleBarreMenus();
    style->setParent(menuBar());
    menuBar()->setStyle(style);
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, [this] { OuvrirBarreMenus(this); });

    // Tab leaves a grid for the next area; the arrows move inside it.
    for (QAbstractItemView* grille : findChildren<QAbstractItemView*>()) {
        grille->setTabKeyNavigation(false);
    }
    ui->LFiltreArticles->setBuddy(ui->EFiltreArticles);
    ui->LFiltreFournisseurs->setBuddy(ui->EFiltreFournisseurs);
}
