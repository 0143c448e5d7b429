/*
 * Starts Qt, then passes the runner the arguments without the program name; its result is the exit
 * code.
 */
#include "CVidoraExtractorApp.h"
#include "RunnerTexts.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(RunnerTexts::kProgramName);
    CVidoraExtractorApp runner;
    return runner.Run(QApplication::arguments().mid(1));
}
