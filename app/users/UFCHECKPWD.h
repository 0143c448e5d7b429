#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class FCHECKPWD;
}

// The login dialog of a file with several users: a name from the list and its password, three
// wrong tries in a row at most.
class TFCHECKPWD : public QDialog {
    Q_OBJECT
public:
    // Names in upper case and their stored passwords, in the same order.
    TFCHECKPWD(const QStringList& noms, const QStringList& motsDePasse, QWidget* parent = nullptr);
    ~TFCHECKPWD() override;

    // The position of the identified user; -1 when none.
    int Choisi() const { return m_choisi; }
    // The password typed by the identified user.
    QString MotDePasseTape() const { return m_tape; }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void Valider();

    std::unique_ptr<Ui::FCHECKPWD> ui;
    QStringList m_noms;
    QStringList m_motsDePasse;
    int m_essais = 0;
    int m_choisi = -1;
    QString m_tape;
};
