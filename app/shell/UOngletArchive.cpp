/*
 * Fills a list with the DOS*.mdb files of the "databases" subfolder and turns the user's clicks
 * into the Ouvrir signal or a deletion. Each row carries its full path under Qt::UserRole, which
 * ouvrir and Supprimer read back. The default-file box writes every text change to the profile, so
 * parcourirDefaut saves a choice just by setting the text.
 */
#include "UOngletArchive.h"

#include "UCVDialogs.h"
#include "UCVFichiers.h"
#include "UCVLib.h"
#include "UDB.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {
QString dossierArchive() {
    return QDir(DossierDonnees()).filePath(QStringLiteral("databases"));
}
} // namespace

TOngletArchive::TOngletArchive(const Widgets& w, QWidget* fenetre)
    : QObject(fenetre), m_w(w), m_fenetre(fenetre) {
    connect(m_w.defaut, &QLineEdit::textChanged, this,
            [](const QString& t) { Profile().Ecrire(QStringLiteral("DATABASENAME"), t); });
    for (QPushButton* b : m_w.groupe->findChildren<QPushButton*>()) {
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 32);
    }
    connect(m_w.parcourir, &QPushButton::clicked, this, &TOngletArchive::parcourirDefaut);
    connect(m_w.ouvrir, &QPushButton::clicked, this, &TOngletArchive::ouvrir);
    connect(m_w.liste, &QListWidget::itemDoubleClicked, this, &TOngletArchive::ouvrir);
    // Supprimer needs the data module to compare the chosen path with the open one; without a
    // module the button does nothing.
    connect(m_w.supprimer, &QPushButton::clicked, this, [this] {
        if (fdb) {
            Supprimer(*fdb);
        }
    });
}

void TOngletArchive::Afficher() {
    {
        // Without the blocker, showing the stored value would fire textChanged and write it
        // straight back to the profile. The inner scope ends the blocking before the list is
        // filled.
        const QSignalBlocker bloque(m_w.defaut);
        m_w.defaut->setText(Profile().Lire(QStringLiteral("DATABASENAME")));
    }
    m_w.liste->clear();
    const QDir dossier(dossierArchive());
    for (const QString& nom : dossier.entryList({QStringLiteral("DOS*.mdb")}, QDir::Files,
                                                QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QListWidgetItem(nom, m_w.liste);
        item->setData(Qt::UserRole, dossier.filePath(nom));
    }
}

void TOngletArchive::ouvrir() {
    if (QListWidgetItem* item = m_w.liste->currentItem()) {
        emit Ouvrir(item->data(Qt::UserRole).toString());
    }
}

void TOngletArchive::Supprimer(const Tfdb& donnees) {
    QListWidgetItem* item = m_w.liste->currentItem();
    if (!item) {
        return;
    }
    const QString chemin = item->data(Qt::UserRole).toString();
    // Both paths are made absolute and upper-cased, so the open file is recognised even when its
    // path is written in another case.
    if (QFileInfo(chemin).absoluteFilePath().trimmed().toUpper() ==
        QFileInfo(donnees.CheminBase).absoluteFilePath().trimmed().toUpper()) {
        return;
    }
    const MessageRequest question{QMessageBox::Warning, QStringLiteral("Confirmation"),
                                  QStringLiteral(" Voulez vous confirmer la suppression du "
                                                 "fichier ") +
                                      item->text() + QStringLiteral(" ? "),
                                  QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel};
    if (Dialogs().message(m_fenetre, question) != QMessageBox::Ok) {
        return;
    }
    // The row goes only once the file is really gone; deleting a QListWidgetItem also takes it out
    // of its list.
    if (QFile::remove(chemin)) {
        delete item;
    }
}

void TOngletArchive::parcourirDefaut() {
    const QString defaut = Profile().Lire(QStringLiteral("DATABASENAME"));
    const QString dossier =
        QFileInfo::exists(defaut) ? QFileInfo(defaut).absolutePath() : DossierProgramme();
    const QString choisi =
        Dialogs().openFile(m_fenetre, {QString(), dossier, QStringLiteral("*.mdb (*.mdb)")});
    if (!choisi.isEmpty()) {
        m_w.defaut->setText(choisi);
    }
}

#include "moc_UOngletArchive.cpp"
