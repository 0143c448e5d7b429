#include "UCVSaisie.h"

#include "UCVAide.h"
#include "UCVLectureDate.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QShortcut>
#include <QShortcutEvent>
#include <QStyleOption>
#include <QToolButton>

namespace {

const QString kNomClavier = QStringLiteral("qorda-saisie-clavier");

// Sent to a box's window when the box's refusal changes.
QEvent::Type EvenementRefus() {
    static const int type = QEvent::registerEventType();
    return QEvent::Type(type);
}

// A ring two pixels wide in the highlight colour around the control holding the focus: the
// style's own hint is a thin line few users see.
class TStyleFocus : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        const bool focus = (option->state & State_HasFocus) != 0;
        const bool cadre =
            element == PE_FrameFocusRect ||
            (focus && (element == PE_FrameLineEdit || element == PE_PanelButtonCommand ||
                       element == PE_PanelButtonTool));
        if (!cadre || (element == PE_FrameFocusRect && widget && widget->inherits("QMenuBar"))) {
            return;
        }
        painter->save();
        QPen stylo(option->palette.color(QPalette::Highlight), 2);
        painter->setPen(stylo);
        painter->setBrush(Qt::NoBrush);
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->drawRoundedRect(QRectF(option->rect).adjusted(1, 1, -1, -1), 2, 2);
        painter->restore();
    }
};

bool RaisonClavier(Qt::FocusReason r) {
    return r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::ShortcutFocusReason ||
           r == Qt::OtherFocusReason;
}

void ToutSelectionner(QObject* objet) {
    if (auto* m = qobject_cast<QPlainTextEdit*>(objet)) {
        m->selectAll();
    } else if (auto* e = qobject_cast<QLineEdit*>(objet)) {
        e->selectAll();
    } else if (auto* s = qobject_cast<QAbstractSpinBox*>(objet)) {
        s->selectAll();
    } else if (auto* c = qobject_cast<QComboBox*>(objet); c && c->isEditable() && c->lineEdit()) {
        c->lineEdit()->selectAll();
    }
}

bool EstBoite(QObject* objet) {
    return qobject_cast<QLineEdit*>(objet) || qobject_cast<QAbstractSpinBox*>(objet) ||
           (qobject_cast<QComboBox*>(objet) && static_cast<QComboBox*>(objet)->isEditable());
}

bool Correspond(const QKeySequence& raccourci, const QKeySequence& touche) {
    return !raccourci.isEmpty() && raccourci.matches(touche) == QKeySequence::ExactMatch;
}

// An enabled shortcut of the box's window for that key.
bool RaccourciFenetre(QWidget* boite, const QKeySequence& touche) {
    QWidget* fenetre = boite->window();
    for (QAction* a : fenetre->findChildren<QAction*>()) {
        if (!a->isEnabled() || a->shortcutContext() == Qt::WidgetShortcut) {
            continue;
        }
        for (const QKeySequence& k : a->shortcuts()) {
            if (Correspond(k, touche)) {
                return true;
            }
        }
    }
    for (QShortcut* s : fenetre->findChildren<QShortcut*>()) {
        if (s->isEnabled() && s->context() != Qt::WidgetShortcut && Correspond(s->key(), touche)) {
            return true;
        }
    }
    return false;
}

class TSaisieClavier : public QObject {
public:
    explicit TSaisieClavier(QObject* parent) : QObject(parent) { setObjectName(kNomClavier); }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override {
        switch (evenement->type()) {
        case QEvent::FocusIn: {
            const Qt::FocusReason raison = static_cast<QFocusEvent*>(evenement)->reason();
            if (EstBoite(objet) && RaisonClavier(raison)) {
                ToutSelectionner(objet);
            } else if (auto* m = qobject_cast<QPlainTextEdit*>(objet);
                       m && !m->isReadOnly() && !m_dansFocus &&
                       (raison == Qt::TabFocusReason || raison == Qt::BacktabFocusReason ||
                        raison == Qt::ShortcutFocusReason)) {
                // A text of several lines, entered by Tab: what is typed replaces it too. Its
                // own handling of the focus drops a selection: it runs first.
                m_dansFocus = true;
                QCoreApplication::sendEvent(m, evenement);
                m_dansFocus = false;
                ToutSelectionner(m);
                return true;
            }
            break;
        }
        case QEvent::ShortcutOverride: {
            auto* k = static_cast<QKeyEvent*>(evenement);
            const Qt::KeyboardModifiers mods =
                k->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
            if (mods != Qt::NoModifier && EstBoite(objet)) {
                const QKeySequence touche(k->keyCombination());
                if (RaccourciFenetre(static_cast<QWidget*>(objet), touche)) {
                    // Not claimed by the box: the window's shortcut runs.
                    k->ignore();
                    return true;
                }
            }
            break;
        }
        case QEvent::Shortcut: {
            // The Alt key of a box's caption selects its text even when the box already has
            // the focus (no focus change, so nothing else would).
            if (auto* l = qobject_cast<QLabel*>(objet);
                l && l->buddy() && EstBoite(l->buddy()) && l->buddy()->isEnabled()) {
                l->buddy()->setFocus(Qt::ShortcutFocusReason);
                ToutSelectionner(l->buddy());
                return true;
            }
            // A button's Alt key presses it at once: Qt's animated press waits a tenth of a
            // second, and what a fast typist types meanwhile would go to the button.
            auto* bouton = qobject_cast<QAbstractButton*>(objet);
            if (bouton && bouton->isEnabled() &&
                !static_cast<QShortcutEvent*>(evenement)->isAmbiguous()) {
                bouton->click();
                return true;
            }
            break;
        }
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(evenement);
            if (k->key() == Qt::Key_F1 && k->modifiers() == Qt::NoModifier &&
                objet->isWidgetType()) {
                // The guide at the page of the window in front, from any window.
                AfficherAide(static_cast<QWidget*>(objet)->window());
                return true;
            }
            const bool entree = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
            auto* bouton = qobject_cast<QAbstractButton*>(objet);
            if (entree && bouton && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
                (qobject_cast<QPushButton*>(objet) || qobject_cast<QToolButton*>(objet)) &&
                bouton->isEnabled() && bouton->hasFocus()) {
                bouton->click();
                return true;
            }
            break;
        }
        default:
            break;
        }
        return QObject::eventFilter(objet, evenement);
    }

private:
    bool m_dansFocus = false;
};

} // namespace

void InstallerSaisieClavier() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || app->findChild<QObject*>(kNomClavier, Qt::FindDirectChildrenOnly)) {
        return;
    }
    app->installEventFilter(new TSaisieClavier(app));
    QApplication::setStyle(new TStyleFocus(QApplication::style()->name()));
}

void SignalerRefus(QLineEdit* box, const QString& raison) {
    const QVariant v = raison.isEmpty() ? QVariant() : QVariant(raison);
    if (!box || box->property(kProprieteRefus) == v) {
        return;
    }
    box->setProperty(kProprieteRefus, v);
    QEvent e(EvenementRefus());
    QCoreApplication::sendEvent(box->window(), &e);
}

void SurveillerDate(QLineEdit* box) {
    QObject::connect(box, &QLineEdit::textChanged, box,
                     [box](const QString& t) { SignalerRefus(box, RaisonDateIllisible(t)); });
    SignalerRefus(box, RaisonDateIllisible(box->text()));
}

TGardeSaisies::TGardeSaisies(QWidget* form, QAbstractButton* accepter)
    : QObject(form), m_form(form), m_accepter(accepter) {
    InstallerSaisieClavier();
    // A box may join the window later (a panel shown in it): the window hears of every change.
    form->window()->installEventFilter(this);
    if (m_accepter) {
        m_voulu = !m_accepter->testAttribute(Qt::WA_ForceDisabled);
        m_accepter->installEventFilter(this);
    }
    verifier();
}

namespace {
// A refused box counts while the user can see and mend it.
bool Compte(const QLineEdit* e, const QWidget* form) {
    return e->isVisibleTo(form) && e->isEnabled();
}
} // namespace

bool TGardeSaisies::Valide() const {
    for (const QLineEdit* e : m_form->findChildren<QLineEdit*>()) {
        if (!Raison(e).isEmpty() && Compte(e, m_form)) {
            return false;
        }
    }
    return true;
}

QString TGardeSaisies::Raison(const QLineEdit* box) const {
    return box ? box->property(kProprieteRefus).toString() : QString();
}

QLabel* TGardeSaisies::raisonDe(QLineEdit* box) {
    const QString nom = QStringLiteral("raison_") + box->objectName();
    if (auto* l = m_form->findChild<QLabel*>(nom)) {
        return l;
    }
    auto* l = new QLabel(m_form); // owned by the form, outside its layout: nothing moves
    l->setObjectName(nom);
    l->setStyleSheet(QStringLiteral("QLabel { color: rgb(190,0,0); background: rgb(255,244,200);"
                                    " border: 1px solid rgb(190,0,0); padding: 1px 4px; }"));
    l->hide();
    return l;
}

void TGardeSaisies::placer(QLineEdit* box, QLabel* raison) const {
    raison->adjustSize();
    const QRect cadre(box->mapTo(m_form, QPoint(0, 0)), box->size());
    // Right of the box when nothing else is there, else just under it.
    QRect droite(cadre.right() + 4, cadre.top() + (cadre.height() - raison->height()) / 2,
                 raison->width(), raison->height());
    bool libre = droite.right() < m_form->width();
    for (const QWidget* w : m_form->findChildren<QWidget*>()) {
        if (!libre) {
            break;
        }
        if (w == raison || w == box || !w->isVisible() || !w->findChildren<QWidget*>().isEmpty() ||
            box->isAncestorOf(w)) {
            continue;
        }
        if (QRect(w->mapTo(m_form, QPoint(0, 0)), w->size()).intersects(droite)) {
            libre = false;
        }
    }
    QPoint position = droite.topLeft();
    if (!libre) {
        // Else inside the box, at its right end, when what was typed leaves room there; else
        // just under it.
        const int tape = box->fontMetrics().horizontalAdvance(box->text()) + 12;
        if (cadre.width() - tape >= raison->width() + 4) {
            position = QPoint(cadre.right() - raison->width() - 3,
                              cadre.top() + (cadre.height() - raison->height()) / 2);
        } else {
            position = QPoint(cadre.left(), cadre.bottom() + 1);
        }
    }
    raison->move(position);
    raison->raise();
}

void TGardeSaisies::verifier() {
    if (m_dansGarde) {
        return;
    }
    m_dansGarde = true;
    bool valide = true;
    for (QLineEdit* e : m_form->findChildren<QLineEdit*>()) {
        const QString raison = Raison(e);
        const bool montrer = !raison.isEmpty() && Compte(e, m_form);
        valide = valide && !montrer;
        QLabel* l = montrer
                        ? raisonDe(e)
                        : m_form->findChild<QLabel*>(QStringLiteral("raison_") + e->objectName());
        if (!l) {
            continue;
        }
        l->setText(raison);
        if (montrer) {
            placer(e, l);
        }
        l->setVisible(montrer);
    }
    if (m_accepter) {
        m_accepter->setEnabled(valide && m_voulu);
    }
    m_dansGarde = false;
}

bool TGardeSaisies::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet == m_accepter && evenement->type() == QEvent::EnabledChange && !m_dansGarde) {
        // The form switched its button: that is what it wants once nothing is refused.
        m_voulu = !m_accepter->testAttribute(Qt::WA_ForceDisabled);
        if (m_voulu && !Valide()) {
            verifier();
        }
    } else if (evenement->type() == EvenementRefus()) {
        verifier();
    }
    return QObject::eventFilter(objet, evenement);
}

#include "moc_UCVSaisie.cpp"
