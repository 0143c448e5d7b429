#include "Saisie.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace qtest {

bool Activer(QWidget& fenetre) {
    fenetre.show();
    QApplication::setActiveWindow(&fenetre);
    fenetre.activateWindow();
    return QTest::qWaitForWindowActive(&fenetre);
}

int piloter(QDialog& form, const std::function<void(QDialog&)>& script) {
    form.show();
    QApplication::setActiveWindow(&form);
    QCoreApplication::processEvents();
    script(form);
    QCoreApplication::processEvents();
    return form.result();
}

int cliquer(QDialog& form, const char* bouton) {
    auto* b = form.findChild<QPushButton*>(QString::fromLatin1(bouton));
    EXPECT_NE(b, nullptr) << bouton;
    if (b) {
        QTest::mouseClick(b, Qt::LeftButton);
    }
    return form.result();
}

void taper(QLineEdit* e, const QString& texte) {
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    for (const QChar c : texte) {
        // keyClicks refuses text outside Latin-1; each character goes as its own key event.
        QTest::sendKeyEvent(QTest::KeyAction::Click, e, Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
    }
}

void frapper(const QString& texte) {
    for (const QChar c : texte) {
        QWidget* w = QApplication::focusWidget();
        EXPECT_NE(w, nullptr) << "no focus for " << QString(c).toStdString();
        if (!w) {
            return;
        }
        QTest::sendKeyEvent(QTest::KeyAction::Click, w, Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
    }
}

void touche(int cle, Qt::KeyboardModifiers mods) {
    QWidget* w = QApplication::focusWidget();
    EXPECT_NE(w, nullptr);
    if (w) {
        QTest::keyClick(w, Qt::Key(cle), mods);
    }
}

namespace {

// The text box behind a focused control, or nullptr when it is none.
QLineEdit* Boite(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        return e->isReadOnly() ? nullptr : e;
    }
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) {
        return s->findChild<QLineEdit*>();
    }
    if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable()) {
        return c->lineEdit();
    }
    return nullptr;
}

void Remplir(QDialog& form) {
    for (QLineEdit* e : form.findChildren<QLineEdit*>()) {
        if (e->isVisible() && e->isEnabled() && !e->isReadOnly() && e->text().isEmpty() &&
            !qobject_cast<QAbstractSpinBox*>(e->parentWidget()) &&
            !qobject_cast<QComboBox*>(e->parentWidget())) {
            e->setText(QStringLiteral("1"));
        }
    }
}

QString Nom(QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

} // namespace

QStringList SelectionsManquees(QDialog& form, int cle, Qt::KeyboardModifiers mods,
                               QStringList& entres) {
    Remplir(form);
    QStringList manques;
    QList<QWidget*> vus{QApplication::focusWidget()};
    const bool tabulation = cle == Qt::Key_Tab || cle == Qt::Key_Backtab;
    for (int i = 0; i < 60 && form.isVisible(); ++i) {
        touche(cle, mods);
        QWidget* w = QApplication::focusWidget();
        if (!w || vus.contains(w)) {
            break;
        }
        vus << w;
        QLineEdit* e = Boite(w);
        if (!e) {
            // Tab goes on through the buttons; Enter or an arrow there would press or move them.
            if (tabulation) {
                continue;
            }
            break;
        }
        const QString nom = Nom(w) + QStringLiteral(" by ") + QKeySequence(cle | mods).toString();
        entres << nom;
        if (e->selectedText() != e->text()) {
            manques << nom;
        }
    }
    return manques;
}

QStringList MnemoniquesSansSelection(QDialog& form, QStringList& entres) {
    Remplir(form);
    QStringList manques;
    for (QLabel* l : form.findChildren<QLabel*>()) {
        QWidget* b = l->buddy();
        const int i = l->text().indexOf(u'&');
        if (!b || !l->isVisible() || !b->isEnabled() || !Boite(b) || i < 0 ||
            i + 1 >= l->text().size()) {
            continue;
        }
        // From another box, with no selection left in this one.
        Boite(b)->deselect();
        for (QWidget* autre : form.findChildren<QWidget*>()) {
            if (autre != b && Boite(autre) && autre->isVisible() && autre->isEnabled()) {
                autre->setFocus(Qt::MouseFocusReason);
                break;
            }
        }
        QTest::keyClick(QApplication::focusWidget(),
                        Qt::Key(QKeySequence(QString(l->text().at(i + 1)))[0].key()),
                        Qt::AltModifier);
        const QString nom = Nom(b) + QStringLiteral(" by Alt+") + l->text().at(i + 1);
        entres << nom;
        if (QApplication::focusWidget() != b || Boite(b)->selectedText() != Boite(b)->text()) {
            manques << nom;
        }
    }
    return manques;
}

} // namespace qtest
