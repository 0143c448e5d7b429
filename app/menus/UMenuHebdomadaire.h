#pragma once

#include <QDate>
#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

class QLineEdit;
class QPlainTextEdit;

// What the French and Arabic weekly-menu dialogs share: the period boxes, the 21 text boxes
// (days Sunday..Saturday, meals breakfast, lunch, dinner) and the keyboard switch on entering
// a text box. The derived form sets up its widgets, then calls Initialiser.
class TFMenuHebdomadaire : public QDialog {
    Q_OBJECT
public:
    static constexpr int kJours = 7;
    static constexpr int kRepas = 3;
    static constexpr int kTextes = kJours * kRepas;
    // Index of a text: days 1..7 from Sunday, meals 1..3.
    static constexpr int Index(int jour, int repas) { return kRepas * (jour - 1) + (repas - 1); }

    bool Accepte() const { return m_accepte; }
    const QString& Langue() const { return m_langue; }

    void SetPeriode(const QDate& du, const QDate& au);
    // The period as typed: an unreadable box leaves the date passed in.
    void LirePeriode(QDate& du, QDate& au) const;
    QStringList Textes() const;
    QPlainTextEdit* Texte(int index) const { return m_textes.value(index); }

    // The keyboard switch run on entering a text box (the utility library's by default).
    void SetChangerClavier(std::function<void(const QString&)> f) { m_clavier = std::move(f); }

protected:
    TFMenuHebdomadaire(const QString& langue, QWidget* parent);
    void Initialiser();
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    QString m_langue;
    QLineEdit* m_du = nullptr;
    QLineEdit* m_au = nullptr;
    QList<QPlainTextEdit*> m_textes;
    std::function<void(const QString&)> m_clavier;
    bool m_accepte = false;
};

// Shows the weekly-menu dialog of `langue` ("FR" or "AR") with the period; the period and the
// 21 texts are handed back whatever the button; true when accepted.
bool EditerMenuHebdomadaire(const QString& langue, QDate& du, QDate& au, QStringList& textes,
                            QWidget* parent = nullptr);
