// Every window of the application, as assistive technology finds it: each slider a slider with
// value and range, each value label reading the text it shows. New windows are covered as the
// application creates them.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QLabel>

#include "app/Application.h"
#include "support/MainWindowFixture.h"
#include "widgets/FlatControls.h"
#include "widgets/TSlider.h"

namespace dazur {
namespace {

class AccessibilityTest : public test::MainWindowFixture {};

TEST_F(AccessibilityTest, EveryWindowShowsItsSlidersAndValuesToAssistiveTechnology) {
  TfrmMain& main = Open(true);
  std::vector<QWidget*> windows{&main};
  for (Window window : {Window::System, Window::Effect, Window::PercSet, Window::Info, Window::Mixer,
                        Window::RndSound, Window::Pad}) {
    if (QWidget* w = app->WindowOf(window)) windows.push_back(w);
  }
  int sliders = 0;
  int valueLabels = 0;
  for (QWidget* window : windows) {
    const std::string where = window->objectName().toStdString();
    for (widgets::TSlider* slider : window->findChildren<widgets::TSlider*>()) {
      QAccessibleInterface* node = QAccessible::queryAccessibleInterface(slider);
      const std::string name = slider->objectName().toStdString();
      EXPECT_EQ(node->role(), QAccessible::Slider) << where << " " << name;
      EXPECT_FALSE(node->text(QAccessible::Name).isEmpty()) << where << " " << name;
      ASSERT_NE(node->valueInterface(), nullptr) << where << " " << name;
      EXPECT_EQ(node->valueInterface()->currentValue().toInt(), slider->Value()) << where << " " << name;
      ++sliders;
    }
    for (QLabel* label : window->findChildren<QLabel*>()) {
      // The labels that show a value: lblCutoffWert and its kin, and the perc set's note and instrument.
      const QString name = label->objectName();
      if (!name.endsWith("Wert") && name != "lblNote" && name != "lblInstrument") continue;
      const QString spoken = QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
      EXPECT_TRUE(spoken.endsWith(": " + label->text()))
          << where << " " << label->objectName().toStdString() << " reads \"" << spoken.toStdString() << "\"";
      ++valueLabels;
    }
  }
  EXPECT_GE(sliders, 22);
  EXPECT_GE(valueLabels, 22);
}

}  // namespace
}  // namespace dazur
