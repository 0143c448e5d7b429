// The floor of a start-up: a Qt window with a table of figures, maximised as Qorda's window is,
// started and watched the same way. Nothing is read from a file.

#include <QApplication>
#include <QScreen>
#include <QTableWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTableWidget table(40, 8);
    for (int r = 0; r < table.rowCount(); ++r) {
        for (int c = 0; c < table.columnCount(); ++c) {
            table.setItem(r, c,
                          new QTableWidgetItem(QString::number((r + 1) * 1000.25 + c, 'f', 2)));
        }
    }
    table.resize(table.screen()->availableGeometry().size());
    table.showMaximized();
    return QApplication::exec();
}
