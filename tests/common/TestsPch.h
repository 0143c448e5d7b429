// Headers nearly every test source includes, compiled once for all the test programs. Nothing here
// may read a macro that differs between test programs (QTest reads the test folder's path, so it
// stays out).
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include "QtPrinters.h"
