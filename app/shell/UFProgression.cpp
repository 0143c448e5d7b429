/*
 * Shows one shared progress window and pumps the event loop so that it repaints during a long task
 * running on the interface thread. The free functions create, drive and destroy the window held by
 * Instance(), and do nothing when there is none. Two small adapters tie its lifetime to an object:
 * the constructor opens the window and the destructor closes it. The document adapter also shows
 * the cancel button and reports its state.
 */
#include "UFProgression.h"

#include "UDocument.h"
#include "UOuvrirBase.h"
#include "ui_UFProgression.h"

#include <QApplication>
#include <QScreen>
#include <QWindow>

namespace {

// The one progress window of the program, as the long tasks share it.
std::unique_ptr<TFProgression>& Instance() {
    static std::unique_ptr<TFProgression> fenetre;
    return fenetre;
}

// Runs the pending events, so slots can execute in the middle of a task that reports its progress.
void Patienter() {
    QCoreApplication::processEvents();
}

class Progression final : public IProgression {
public:
    Progression() { OuvrirProgression(); }
    ~Progression() override { FermerProgression(); }
    void Init(int maximum, const QString& texte) override { InitProgression(maximum, texte); }
    void Avancer(int n) override { AvancerProgression(n); }
};

class ProgressionDocument final : public IProgressionDocument {
public:
    ProgressionDocument() {
        OuvrirProgression();
        FProgression()->MontrerAnnuler(true);
    }
    ~ProgressionDocument() override { FermerProgression(); }
    void Init(int maximum, const QString& texte) override { InitProgression(maximum, texte); }
    void Avancer(int n) override { AvancerProgression(n); }
    bool Annule() const override {
        // A click waiting in the queue counts.
        Patienter();
        // A window that no longer exists counts as a cancellation, so the task stops.
        return FProgression() == nullptr || FProgression()->Annule();
    }
};

} // namespace

TFProgression::TFProgression(QWidget* parent)
    // Not above every window: the preview a document opens at its end must come in front.
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint), ui(std::make_unique<Ui::FProgression>()) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("FProgression"));
    setModal(false);
    ui->BAnnuler->hide();
    connect(ui->BAnnuler, &QPushButton::clicked, this, [this] {
        m_annule = true;
        ui->BAnnuler->setEnabled(false);
    });
}

// With the cancel button shown, Escape clicks it and leaves the window open until the task ends
// it. A second Escape finds the button disabled and does nothing.
void TFProgression::reject() {
    if (!ui->BAnnuler->isHidden()) {
        if (ui->BAnnuler->isEnabled()) {
            ui->BAnnuler->click();
        }
        return;
    }
    QDialog::reject();
}

void TFProgression::MontrerAnnuler(bool visible) {
    ui->BAnnuler->setVisible(visible);
}

TFProgression::~TFProgression() = default;

int TFProgression::Pourcentage(int position, int maximum) {
    if (maximum <= 0) {
        return 0;
    }
    // Widened before multiplying: at position 30,000,000 the product is 3,000,000,000, too large
    // for a 32-bit int.
    return int(qint64(position) * 100 / maximum);
}

void TFProgression::Init(int maximum, const QString& texte) {
    m_maximum = maximum;
    m_position = 0;
    // A QProgressBar whose range is 0 to 0 turns into a busy indicator, hence at least 1.
    ui->PB->setMaximum(qMax(maximum, 1));
    ui->PB->setValue(0);
    ui->LTexte->setText(texte);
    ui->LPourcent->setText(QStringLiteral("0"));
    adjustSize();
    if (const QScreen* ecran = QGuiApplication::primaryScreen()) {
        move(ecran->availableGeometry().center() - rect().center());
    }
    show();
    Patienter();
}

void TFProgression::Avancer(int n) {
    m_position += n;
    ui->PB->setValue(qBound(0, m_position, ui->PB->maximum()));
    ui->LPourcent->setText(QString::number(Pourcentage(m_position, m_maximum)));
    Patienter();
}

void OuvrirProgression() {
    Instance() = std::make_unique<TFProgression>();
    // Kept above the window that started the task, as its dialog, without belonging to it.
    if (QWidget* devant = QApplication::activeWindow()) {
        // winId() forces the native window to exist; before that, windowHandle() would return
        // null.
        Instance()->winId();
        if (QWindow* w = Instance()->windowHandle(); w && devant->windowHandle()) {
            w->setTransientParent(devant->windowHandle());
        }
    }
}

void InitProgression(int maximum, const QString& texte) {
    if (Instance()) {
        Instance()->Init(maximum, texte);
    }
}

void AvancerProgression(int n) {
    if (Instance()) {
        Instance()->Avancer(n);
    }
}

void FermerProgression() {
    if (Instance()) {
        Instance()->close();
        // reset() is what removes the window: close() goes through reject(), which keeps a window
        // with a cancel button open.
        Instance().reset();
    }
}

TFProgression* FProgression() {
    return Instance().get();
}

std::unique_ptr<IProgression> ProgressionFenetre() {
    return std::make_unique<Progression>();
}

std::unique_ptr<IProgressionDocument> ProgressionDocumentFenetre() {
    return std::make_unique<ProgressionDocument>();
}

#include "moc_UFProgression.cpp"
