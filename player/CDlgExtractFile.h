#pragma once

// "Load File": extracts one video from the package the first time it is opened, showing the
// entry's name and the progress, with a Cancel button.

#include "CPlaybackCore.h"

#include <QDialog>

#include <memory>

namespace Ui {
class CDlgExtractFile;
}

class CDlgExtractFile : public QDialog {
    Q_OBJECT
public:
    // `packagePath` empty means the player's own program file.
    CDlgExtractFile(int entryIndex, const QString& folder, const QString& packagePath,
                    QWidget* parent = nullptr);
    ~CDlgExtractFile() override;

    bool Succeeded() const { return m_success; }
    int Result() const { return m_result; }

    // Shows the dialog, extracts and closes it. A damaged entry leaves no file behind.
    static ExtractOutcome Extract(int entryIndex, const QString& folder, const QString& packagePath,
                                  QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void Run();

    std::unique_ptr<Ui::CDlgExtractFile> m_ui;
    int m_entryIndex;
    QString m_folder;
    QString m_packagePath;
    bool m_started = false;
    bool m_running = false;
    bool m_success = false;
    int m_result = 0;
    QString m_entryName;
};
