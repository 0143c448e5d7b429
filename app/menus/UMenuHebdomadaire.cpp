/*
 * Runs the weekly-menu dialog whose widgets come from a French or Arabic derived form. Initialiser
 * finds those widgets by name, chains the tab order and installs the event filter that handles
 * Enter, the keyboard language and text selection. EditerMenuHebdomadaire picks the form, fills in
 * the period, runs it and reads everything back while the form still exists.
 */
#include "UMenuHebdomadaire.h"

#include "UCVDialogs.h"
#include "UCVLocale.h"
#include "UFMENU_HEBDOMADAIRE_AR.h"
#include "UFMENU_HEBDOMADAIRE_FR.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>

TFMenuHebdomadaire::TFMenuHebdomadaire(const QString& langue, QWidget* parent)
    : QDialog(parent), m_langue(langue), m_clavier([](const QString& l) { ChangerClavier(l); }) {}

// Must run once, after the derived form has created its widgets: they are looked up by object name
// and used without a null test, and a second run would append the text boxes again.
void TFMenuHebdomadaire::Initialiser() {
    m_du = findChild<QLineEdit*>(QStringLiteral("DateDu"));
    m_au = findChild<QLineEdit*>(QStringLiteral("DateAu"));
    QWidget* precedent = m_au;
    for (int j = 1; j <= kJours; ++j) {
        for (int r = 1; r <= kRepas; ++r) {
            // Day 3, meal 2 is the box "M32". Appending in this order puts it at position 7, which
            // is what Index(3, 2) = 3 * 2 + 1 gives.
            auto* t = findChild<QPlainTextEdit*>(QStringLiteral("M%1%2").arg(j).arg(r));
            m_textes.append(t);
            t->installEventFilter(this);
            // Day by day, meal by meal, whatever the direction of the layout.
            setTabOrder(precedent, t);
            precedent = t;
        }
    }
    auto* ok = findChild<QPushButton*>(QStringLiteral("BOk"));
    auto* annuler = findChild<QPushButton*>(QStringLiteral("BAnnuler"));
    setTabOrder(m_du, m_au);
    // Enter in a period box goes on to the next box rather than pressing a button.
    m_du->installEventFilter(this);
    m_au->installEventFilter(this);
    setTabOrder(precedent, ok);
    setTabOrder(ok, annuler);
    connect(ok, &QPushButton::clicked, this, [this] {
        // Accepte reads this flag, so it is set before accept closes the dialog.
        m_accepte = true;
        accept();
    });
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    m_textes.first()->setFocus();
}

void TFMenuHebdomadaire::SetPeriode(const QDate& du, const QDate& au) {
    m_du->setText(DateCourte(du));
    m_au->setText(DateCourte(au));
}

void TFMenuHebdomadaire::LirePeriode(QDate& du, QDate& au) const {
    const QDate d = TexteEnDate(m_du->text());
    const QDate a = TexteEnDate(m_au->text());
    if (d.isValid()) {
        du = d;
    }
    if (a.isValid()) {
        au = a;
    }
}

QStringList TFMenuHebdomadaire::Textes() const {
    QStringList t;
    // Same order as m_textes, so Index also locates a text in the returned list.
    for (const QPlainTextEdit* e : m_textes) {
        t.append(e->toPlainText());
    }
    return t;
}

bool TFMenuHebdomadaire::eventFilter(QObject* objet, QEvent* event) {
    if ((objet == m_du || objet == m_au) && event->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent*>(event)->key();
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
            focusNextChild();
            // The key is consumed here; passed on, it could reach the dialog and press its default
            // button.
            return true;
        }
    }
    auto* t = qobject_cast<QPlainTextEdit*>(objet);
    if (t && event->type() == QEvent::FocusIn) {
        if (m_clavier) {
            m_clavier(m_langue);
        }
        // The whole text is selected on entry, so typing replaces it; the selection is cleared on
        // leaving so that a box without focus does not stay highlighted.
        t->selectAll();
    } else if (t && event->type() == QEvent::FocusOut) {
        QTextCursor c = t->textCursor();
        c.clearSelection();
        t->setTextCursor(c);
    }
    return QDialog::eventFilter(objet, event);
}

bool EditerMenuHebdomadaire(const QString& langue, QDate& du, QDate& au, QStringList& textes,
                            QWidget* parent) {
    std::unique_ptr<TFMenuHebdomadaire> f;
    // Spaces and case are ignored, and a language other than "AR" gets the French form.
    if (langue.trimmed().compare(QStringLiteral("AR"), Qt::CaseInsensitive) == 0) {
        f = std::make_unique<TFMENU_HEBDOMADAIRE_AR>(parent);
    } else {
        f = std::make_unique<TFMENU_HEBDOMADAIRE_FR>(parent);
    }
    f->SetPeriode(du, au);
    Dialogs().execForm(*f);
    f->LirePeriode(du, au);
    textes = f->Textes();
    return f->Accepte();
}

#include "moc_UMenuHebdomadaire.cpp"
