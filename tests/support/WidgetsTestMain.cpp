// Window tests run real widgets (offscreen where there is no display) inside one QApplication.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>

#include "widgets/Palette.h"

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  dazur::widgets::UseFlatLook();
  return RUN_ALL_TESTS();
}
