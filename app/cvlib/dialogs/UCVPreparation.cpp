#include "UCVPreparation.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QRegularExpression>
#include <QScreen>

namespace {

QString Libelle(const QLabel* l) {
    QString t;
    const QString brut = l->text();
    for (qsizetype i = 0; i < brut.size(); ++i) {
        if (brut.at(i) == u'&' && i + 1 < brut.size()) {
            ++i;
        }
        t += brut.at(i);
    }
    static const QRegularExpression fin(QStringLiteral("[\\s:\\-–>~]+$"));
    t.remove(fin);
    return t.simplified();
}

// The layout that holds `w` directly, searched from `racine`.
QLayout* LayoutDe(QLayout* racine, QWidget* w, int* index) {
    if (!racine) {
        return nullptr;
    }
    for (int i = 0; i < racine->count(); ++i) {
        QLayoutItem* item = racine->itemAt(i);
        if (item->widget() == w) {
            *index = i;
            return racine;
        }
        if (QLayout* sous = LayoutDe(item->layout(), w, index)) {
            return sous;
        }
    }
    return nullptr;
}

QLabel* LabelAvant(QWidget* w) {
    QWidget* parent = w->parentWidget();
    if (!parent) {
        return nullptr;
    }
    int index = -1;
    QLayout* l = LayoutDe(parent->layout(), w, &index);
    if (!l) {
        return nullptr;
    }
    if (auto* form = qobject_cast<QFormLayout*>(l)) {
        return qobject_cast<QLabel*>(form->labelForField(w));
    }
    if (auto* grille = qobject_cast<QGridLayout*>(l)) {
        int ligne = 0, colonne = 0, lignes = 0, colonnes = 0;
        grille->getItemPosition(index, &ligne, &colonne, &lignes, &colonnes);
        for (int c = colonne - 1; c >= 0; --c) {
            QLayoutItem* item = grille->itemAtPosition(ligne, c);
            if (!item || !item->widget()) {
                continue;
            }
            if (auto* label = qobject_cast<QLabel*>(item->widget())) {
                return label;
            }
            return nullptr; // another control stands between them
        }
        return nullptr;
    }
    for (int i = index - 1; i >= 0; --i) {
        QWidget* avant = l->itemAt(i)->widget();
        if (!avant) {
            continue;
        }
        return qobject_cast<QLabel*>(avant);
    }
    return nullptr;
}

// On Linux Qt names a combo box by the value it shows, so an empty box has no name and a filled
// one is read as its value twice. Named boxes say their name and give their value apart; a box
// without a name keeps Qt's way.
class TAccessibleListe : public QAccessibleWidget {
public:
    explicit TAccessibleListe(QComboBox* liste) : QAccessibleWidget(liste, QAccessible::ComboBox) {}
    QString text(QAccessible::Text t) const override {
        const auto* liste = static_cast<const QComboBox*>(widget());
        if (t == QAccessible::Value ||
            (t == QAccessible::Name && liste->accessibleName().isEmpty())) {
            return liste->currentText();
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* FabriqueListes(const QString& classe, QObject* objet) {
    auto* liste = qobject_cast<QComboBox*>(objet);
    // Every box, whenever Qt first asks: the name may come after the box was made.
    if (liste && classe == QLatin1String("QComboBox")) {
        return new TAccessibleListe(liste);
    }
    return nullptr;
}

// Before any widget exists: an interface, once made, is kept for the widget's life.
const bool kFabriqueListes = [] {
    QAccessible::installFactory(FabriqueListes);
    return true;
}();

} // namespace

void NommerControles(QWidget* racine) {
    QHash<QWidget*, QLabel*> buddies;
    for (QLabel* l : racine->findChildren<QLabel*>()) {
        if (l->buddy()) {
            buddies.insert(l->buddy(), l);
        }
    }
    for (QWidget* w : racine->findChildren<QWidget*>()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->accessibleName().isEmpty() ||
            qobject_cast<QAbstractButton*>(w) || w->isWindow()) {
            continue;
        }
        // The inner parts of a compound control (a combo box's line edit) speak for it.
        if (w->parentWidget() && w->parentWidget()->focusProxy() == w) {
            continue;
        }
        QLabel* l = buddies.value(w);
        if (!l) {
            l = LabelAvant(w);
        }
        if (l) {
            const QString nom = Libelle(l);
            if (!nom.isEmpty()) {
                w->setAccessibleName(nom);
            }
        }
    }
}

void PreparerFormulaire(QDialog& form) {
    NommerControles(&form);
    QScreen* ecran =
        form.parentWidget() ? form.parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!ecran || !form.testAttribute(Qt::WA_Resized)) {
        return; // Qt sizes an unsized form to its contents within the screen
    }
    // Room for the window's title bar.
    const QSize place = ecran->availableGeometry().size() - QSize(0, 40);
    if (form.width() > place.width() || form.height() > place.height()) {
        form.resize(form.size().boundedTo(place).expandedTo(form.minimumSizeHint()));
    }
}
