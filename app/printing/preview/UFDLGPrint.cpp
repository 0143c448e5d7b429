/*
 * Asks which pages and how many copies to print, and lets the user change the current printer.
 * DialogueImpression runs the dialog and takes its Demande, which passes the chosen option and the
 * raw field texts to LireDemandeImpression; that function holds the rules and touches no widget.
 * The printer is not part of the request: ProprietesImprimante writes it to the shared printer
 * list, and the dialog reads its label from there.
 */
#include "UFDLGPrint.h"

#include "ui_UFDLGPrint.h"

#include "UCVDialogs.h"
#include "UCVLib.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpressionValidator>
#include <QStyle>

// With 10 pages, a typed range of 3 to 99 becomes 3 to 10, while 12 to 99 becomes 12 to 10 and is
// refused. "All" on an empty report gives 1 to 0 and is refused by the same test.
std::optional<TDemandeImpression>
LireDemandeImpression(int choix, const QString& de, const QString& a, const QString& copiesTexte,
                      int pageCourante, int nombrePages, int copiesAvant) {
    TDemandeImpression d;
    if (choix == 0) {
        d.premiere = 1;
        d.derniere = nombrePages;
    } else if (choix == 1) {
        d.premiere = d.derniere = pageCourante;
    } else {
        bool ok = false;
        d.premiere = de.trimmed().toInt(&ok);
        if (!ok) {
            d.premiere = 0;
        }
        d.derniere = a.trimmed().toInt(&ok);
        if (!ok) {
            d.derniere = 0;
        }
        // Only the last page is reduced. A first page beyond the end stays as typed, so the final
        // test rejects it instead of printing some other page.
        d.derniere = std::min(d.derniere, nombrePages);
    }
    bool ok = false;
    const int copies = copiesTexte.trimmed().toInt(&ok);
    d.copies = ok ? copies : copiesAvant;
    if (d.premiere <= 0 || d.derniere <= 0 || d.derniere < d.premiere) {
        return std::nullopt;
    }
    return d;
}

TFDLGPrint::TFDLGPrint(int pageCourante, int nombrePages, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFDLGPrint>()), m_pageCourante(pageCourante),
      m_nombrePages(nombrePages) {
    ui->setupUi(this);
    // The button's handler looks this up at each click, so it can be replaced after construction,
    // or emptied.
    proprietes = ProprietesImprimante;
    // Page numbers and copies are whole numbers; a sign cannot be typed.
    const QRegularExpression chiffres(QStringLiteral("[0-9]*"));
    for (QLineEdit* e : {ui->EFrom, ui->ETo, ui->ECopies}) {
        // The pattern also matches an empty text, so LireDemandeImpression still has to deal with
        // one. Each validator belongs to its field.
        e->setValidator(new QRegularExpressionValidator(chiffres, e));
    }
    ui->EFrom->setText(QStringLiteral("1"));
    ui->ETo->setText(QString::number(nombrePages));
    ui->ECopies->setText(QStringLiteral("1"));
    ui->RBAll->setChecked(true);
    for (QLineEdit* e : {ui->EFrom, ui->ETo}) {
        // textEdited is emitted for typing but not for setText, so code that fills the fields does
        // not move the choice away from "All".
        connect(e, &QLineEdit::textEdited, this, [this] { ui->RBPages->setChecked(true); });
    }
    connect(ui->BOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->BCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->BProperties, &QPushButton::clicked, this, [this] {
        if (proprietes) {
            proprietes(this);
        }
        // The handler may have changed the current printer, so the label is read again.
        AfficherImprimante();
    });
    AfficherImprimante();
}

TFDLGPrint::~TFDLGPrint() = default;

void TFDLGPrint::AfficherImprimante() {
    const TPrinterInfo* courante = ListeImprimantes().ImprimanteCourante();
    const QString nom = courante ? courante->name : QPrinterInfo::defaultPrinterName();
    ui->LImprimante->setText(nom.isEmpty() ? QStringLiteral("(no printer)") : nom);
}

std::optional<TDemandeImpression> TFDLGPrint::Demande(int copiesAvant) const {
    // Anything other than the first two buttons counts as the typed range.
    const int choix = ui->RBAll->isChecked() ? 0 : ui->RBCurrentPage->isChecked() ? 1 : 2;
    return LireDemandeImpression(choix, ui->EFrom->text(), ui->ETo->text(), ui->ECopies->text(),
                                 m_pageCourante, m_nombrePages, copiesAvant);
}

// The two page fields lie over the blanks of the range choice's text.
void TFDLGPrint::PlacerChamps() {
    const QFontMetrics fm(ui->RBPages->font());
    const int indicateur = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                           style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
    const QRect rb = ui->RBPages->geometry();
    const QString texte = ui->RBPages->text();
    // The 4 skips the word "From", so the first field spans from its end to the start of "To".
    // Both words must stay in the button's text, since the positions are measured from them.
    const int de = texte.indexOf(QStringLiteral("From")) + 4;
    const int a = texte.indexOf(QStringLiteral("To"));
    const int hauteur = ui->EFrom->sizeHint().height();
    const int y = rb.y() + (rb.height() - hauteur) / 2;
    const int x1 = rb.x() + indicateur + fm.horizontalAdvance(texte.left(de)) + 4;
    const int x2 = rb.x() + indicateur + fm.horizontalAdvance(texte.left(a)) - 4;
    // The field keeps a width of at least 30 pixels, even where the blank in the text is narrower.
    ui->EFrom->setGeometry(x1, y, std::max(30, x2 - x1), hauteur);
    ui->ETo->setGeometry(rb.x() + indicateur + fm.horizontalAdvance(texte) + 2, y, 60, hauteur);
    // The fields overlap the radio button and must lie above it to be seen and clicked.
    ui->EFrom->raise();
    ui->ETo->raise();
}

void TFDLGPrint::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The button's final geometry is known only once the dialog has been laid out, so the fields
    // are placed on show and again on each resize.
    PlacerChamps();
}

void TFDLGPrint::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    PlacerChamps();
}

// `derniere` comes in as the page count and goes out as the last page to print; `copies` comes in
// as the fallback for an unreadable text. On a false result none of the three numbers has been
// changed.
bool DialogueImpression(int pageCourante, int& premiere, int& derniere, int& copies,
                        QWidget* parent) {
    TFDLGPrint f(pageCourante, derniere, parent);
    if (Dialogs().execForm(f) != QDialog::Accepted) {
        return false;
    }
    const std::optional<TDemandeImpression> d = f.Demande(copies);
    if (!d) {
        return false;
    }
    premiere = d->premiere;
    derniere = d->derniere;
    copies = d->copies;
    return true;
}

void ProprietesImprimante(QWidget* parent) {
    TListeImprimantes& liste = ListeImprimantes();
    QPrinter imprimante;
    if (const TPrinterInfo* courante = liste.ImprimanteCourante()) {
        imprimante.setPrinterName(courante->name);
    }
    QPrintDialog dialogue(&imprimante, parent);
    // This replaces the default options, page range included; the pages are asked for in
    // TFDLGPrint.
    dialogue.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    if (Dialogs().execForm(dialogue) != QDialog::Accepted) {
        return;
    }
    const QList<TPrinterInfo>& imprimantes = liste.Imprimantes();
    // Only the chosen printer's name is used. If the list has no entry of that name, its current
    // printer stays as it was.
    for (int i = 0; i < imprimantes.size(); ++i) {
        if (imprimantes[i].name == imprimante.printerName()) {
            liste.DefinirCourante(i);
            return;
        }
    }
}

#include "moc_UFDLGPrint.cpp"
