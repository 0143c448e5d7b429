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
}

TFConvertir::~TFConvertir() = default;

void TFConvertir::Init(int maximum) {
    ui->PB->setRange(0, qMax(1, maximum));
    ui->PB->setValue(0);
    show();
    QCoreApplication::processEvents();
}

void TFConvertir::Avancer(int n) {
    ui->PB->setValue(qMin(ui->PB->maximum(), ui->PB->value() + n));
    QCoreApplication::processEvents();
}

std::unique_ptr<IProgression> FenetreConversion(const QString& ancien) {
    return std::make_unique<Conversion>(ancien);
}
