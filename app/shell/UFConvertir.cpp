/*
 * Shows the progress of a conversion that runs in the same thread as the window. Each update
 * therefore processes pending events itself; without that the bar would not repaint and a click on
 * the cancel button would go unnoticed. The button and Esc merely raise a flag, which the caller
 * has to poll through Annule().
 */
#include "UFConvertir.h"

#include "ui_UFConvertir.h"

#include <QCoreApplication>

namespace {

class Conversion final : public IProgression {
public:
    explicit Conversion(const QString& ancien) : m_fenetre(ancien) {}
    void Init(int maximum, const QString&) override { m_fenetre.Init(maximum); }
    void Avancer(int n) override { m_fenetre.Avancer(n); }

private:
    TFConvertir m_fenetre;
};

} // namespace

TFConvertir::TFConvertir(const QString& ancien, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::FConvertir>()) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("FConvertir"));
    ui->LFichier->setText(ancien);
    ui->LTable->hide();
    ui->BAnnuler->hide();
    connect(ui->BAnnuler, &QPushButton::clicked, this, [this] { m_annule = true; });
}

TFConvertir::~TFConvertir() = default;

void TFConvertir::Init(int maximum) {
    // At least 1, because a range of 0 to 0 turns a QProgressBar into a busy indicator.
    ui->PB->setRange(0, qMax(1, maximum));
    ui->PB->setValue(0);
    show();
    QCoreApplication::processEvents();
}

void TFConvertir::Avancer(int n) {
    // Capped at the maximum: at 8 of 10, advancing by 5 gives 10.
    ui->PB->setValue(qMin(ui->PB->maximum(), ui->PB->value() + n));
    QCoreApplication::processEvents();
}

void TFConvertir::Lecture(const QString& texte, qint64 faites, qint64 total) {
    if (!isVisible()) {
        show();
    }
    ui->LTable->setText(texte);
    ui->LTable->show();
    // The bar counts in thousandths so that any number of rows fits.
    ui->PB->setRange(0, 1000);
    // 2500 rows of 10000 give 250; an unknown total of 0 leaves the bar empty instead of dividing
    // by zero.
    ui->PB->setValue(total > 0 ? int(qMin<qint64>(1000, faites * 1000 / total)) : 0);
    QCoreApplication::processEvents();
}

// Hiding the button keeps an earlier press recorded, so Annule() can still be read once the work
// is over.
void TFConvertir::PermettreAnnulation(bool permise) {
    ui->BAnnuler->setVisible(permise);
    ui->BAnnuler->setEnabled(permise);
}

void TFConvertir::reject() {
    // Esc cancels only where "Annuler" is offered; the window never closes by itself.
    if (ui->BAnnuler->isVisible()) {
        m_annule = true;
    }
}

std::unique_ptr<IProgression> FenetreConversion(const QString& ancien) {
    return std::make_unique<Conversion>(ancien);
}

#include "moc_UFConvertir.cpp"
