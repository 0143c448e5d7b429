#pragma once

#include <QMainWindow>

#include <memory>

namespace Ui {
class FQorda;
}

// The program's main window.
class TFQorda : public QMainWindow {
    Q_OBJECT

public:
    explicit TFQorda(QWidget* parent = nullptr);
    ~TFQorda() override;

protected:
    // Closing the window ends the program: the printer choice and the profile are saved now.
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<Ui::FQorda> ui;
};
