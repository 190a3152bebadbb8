// Every window of the application, as assistive technology finds it: each slider a slider with
// value and range, each value label reading the text it shows. New windows are covered as the
// application creates them.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QLabel>
#include <QRegularExpression>

#include "app/Application.h"
#include "settings/TfrmMidi.h"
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

// Assistive technology reads what a sighted user reads: no node of any window says an internal
// name ("panSuche", "panToolbar"); a container without a caption says nothing of its own.
TEST_F(AccessibilityTest, NoNodeReadsOutAnInternalName) {
  WriteList("Controller", 2);
  TfrmMain& main = Open(true);
  TfrmMidi setup(main);
  std::vector<QWidget*> windows{&main, &setup};
  for (Window window : {Window::System, Window::Effect, Window::PercSet, Window::Info, Window::Mixer, Window::RndSound,
                        Window::Pad, Window::History, Window::Help, Window::Monitor, Window::Library}) {
    QWidget* w = app->WindowOf(window);
    ASSERT_NE(w, nullptr);
    windows.push_back(w);
  }
  // A type prefix and a role, as the code names its objects.
  const QRegularExpression internal(QStringLiteral("^[a-z]+[A-Z0-9]\\w*$"));
  int nodes = 0;
  for (QWidget* window : windows) {
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* widget : widgets) {
      QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
      if (!node) continue;
      ++nodes;
      const QString name = node->text(QAccessible::Name);
      EXPECT_FALSE(internal.match(name).hasMatch() || (!name.isEmpty() && name == widget->objectName()))
          << window->objectName().toStdString() << ": " << widget->objectName().toStdString() << " reads \""
          << name.toStdString() << "\"";
    }
  }
  EXPECT_GT(nodes, 300);
}

}  // namespace
}  // namespace dazur
