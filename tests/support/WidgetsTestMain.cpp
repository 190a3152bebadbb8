// Window tests run real widgets (offscreen where there is no display) inside one QApplication.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "widgets/Palette.h"

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  dazur::widgets::UseFlatLook();
  // What the windows add to the library on their own goes to a library of this run, never to the
  // user's; a test about the library names its own.
  QTemporaryDir libraryDir;
  qputenv("DAZUR_LIBRARY", (libraryDir.path() + "/library.sqlite").toLocal8Bit());
  return RUN_ALL_TESTS();
}
