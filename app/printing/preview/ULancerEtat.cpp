/*
 * Connects a report to its preview window and its prepared pages to a printer. LancerEtat lends
 * its window to the report through the DemandeApercu hook, so the report decides when the window
 * opens and supplies the function that prepares the pages. ImprimerEtat finds the printer and
 * gives the page store a function that makes its print devices.
 */
#include "ULancerEtat.h"

#include "UCVDialogs.h"
#include "UCVLib.h"
#include "UEtat.h"
#include "UPagesEtat.h"
#include "UPrevForm.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>

void LancerEtat(TEtat& etat, QWidget* parent) {
    TPrevForm form(parent);
    form.setWindowTitle(QStringLiteral("Prévisualisation [") + etat.titre + ']');
    TPagesEtat pages;
    pages.titre = etat.titre;
    // The temporary hook refers to the local window, so the previous one is put back before that
    // window is destroyed.
    auto precedente = std::move(etat.DemandeApercu);
    etat.DemandeApercu = [&form](TPagesEtat& p, const std::function<void()>& preparer) {
        form.DefinirPages(p, preparer);
        // Without a window manager the maximised state is not applied: take the screen's room.
        if (const QScreen* ecran = form.screen()) {
            form.setGeometry(ecran->availableGeometry());
        }
        form.setWindowState(form.windowState() | Qt::WindowMaximized);
        Dialogs().execForm(form);
    };
    etat.Previsualiser(pages);
    etat.DemandeApercu = std::move(precedente);
}

int ImprimerEtat(TPagesEtat& pages, QWidget* parent) {
    const TPrinterInfo* courante = ListeImprimantes().ImprimanteCourante();
    const QString nom = courante ? courante->name : QPrinterInfo::defaultPrinterName();
    const QPrinterInfo info = QPrinterInfo::printerInfo(nom);
    // A name may be known while the system has no such printer; both cases stop before a job is
    // made.
    if (nom.isEmpty() || info.isNull()) {
        AfficherErreur(nom.isEmpty()
                           ? QStringLiteral("Aucune imprimante n'est disponible.")
                           : QStringLiteral("L'imprimante « %1 » n'est pas disponible.").arg(nom),
                       QStringLiteral("Imprimer"), parent);
        return 0;
    }
    const int travaux = pages.Imprimer([&]() -> std::unique_ptr<QPagedPaintDevice> {
        auto p = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        p->setDocName(pages.titre);
        p->setFullPage(true);
        p->setPageLayout(pages.MiseEnPage());
        // Copies are sent as separate jobs, so each job prints one.
        p->setCopyCount(1);
        return p;
    });
    const auto [premiere, derniere] = pages.PlageEffective();
    // With 3 copies asked and 2 jobs sent, the message appears and 2 is still returned.
    if (premiere != 0 && travaux < pages.copies) {
        AfficherErreur(QStringLiteral("L'impression sur « %1 » a échoué.").arg(nom),
                       QStringLiteral("Imprimer"), parent);
    }
    return travaux;
}
