// What a screen reader or a desktop test tool finds in the main window: every slider as a
// slider with its caption, value and range, settable like the keyboard sets it; every value
// label with the text it shows; the other controls with their captions.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QComboBox>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <map>

#include "support/MainWindowFixture.h"

namespace dazur {
namespace {

class MainWindowAccessibilityTest : public test::MainWindowFixture {
 protected:
  static QAccessibleInterface* Of(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

  // Every interface below root, as a tool walking the tree meets them.
  static void Walk(QAccessibleInterface* root, std::vector<QAccessibleInterface*>& found) {
    for (int i = 0; i < root->childCount(); ++i) {
      QAccessibleInterface* child = root->child(i);
      if (child == nullptr) continue;
      found.push_back(child);
      Walk(child, found);
    }
  }
};

TEST_F(MainWindowAccessibilityTest, EverySliderIsASliderWithCaptionValueAndRange) {
  TfrmMain& w = Open();
  std::vector<QAccessibleInterface*> all;
  Walk(Of(&w), all);
  std::map<QString, QAccessibleInterface*> sliders;
  for (QAccessibleInterface* node : all) {
    if (node->role() == QAccessible::Slider) sliders[node->object()->objectName()] = node;
  }
  ASSERT_EQ(sliders.size(), std::size(kSoundSliders)) << "a slider is missing from the tree or is no slider";
  for (const SoundSlider& row : kSoundSliders) {
    const QString control = QString::fromUtf8(row.control.data(), static_cast<qsizetype>(row.control.size()));
    QAccessibleInterface* node = sliders[control];
    ASSERT_NE(node, nullptr) << row.control;
    EXPECT_EQ(node->text(QAccessible::Name).toStdString(), row.caption) << row.control;
    QAccessibleValueInterface* value = node->valueInterface();
    ASSERT_NE(value, nullptr) << row.control;
    const widgets::TSlider* slider = w.Slider(row.control);
    EXPECT_EQ(value->currentValue().toInt(), slider->Value()) << row.control;
    // What is heard is what is shown: the vertical sliders count from their bottom.
    if (row.rule == LabelRule::Decimal) {
      EXPECT_EQ(value->currentValue().toString(), w.ValueLabel(row.control)->text()) << row.control;
    }
    EXPECT_EQ(value->minimumValue().toInt(), row.min) << row.control;
    EXPECT_EQ(value->maximumValue().toInt(), row.max) << row.control;
    EXPECT_EQ(node->text(QAccessible::Value), QString::number(slider->Value())) << row.control;
  }
}

TEST_F(MainWindowAccessibilityTest, ValueSetThroughTheInterfaceIsAUsersEdit) {
  TfrmMain& w = OpenConnected();
  w.SelectPart(kBass);
  backend->ClearSent();
  QAccessibleValueInterface* cutoff = Of(w.Slider("slbCutoff"))->valueInterface();
  ASSERT_NE(cutoff, nullptr);
  cutoff->setCurrentValue(100);
  EXPECT_EQ(Sent(), std::vector<test::Bytes>{Edit(kBass, 0x0B, 100)});
  EXPECT_EQ(state.PartRecord(kBass)[12], 100);
  EXPECT_EQ(cutoff->currentValue().toInt(), 100);
  EXPECT_EQ(w.ValueLabel("slbCutoff")->text(), "100");

  cutoff->setCurrentValue(500);  // clamped as any other action on the slider
  EXPECT_EQ(Sent().back(), Edit(kBass, 0x0B, 127));
  // A vertical slider takes the value its label shows, not its position from the top.
  QAccessibleValueInterface* attack = Of(w.Slider("slbAttack"))->valueInterface();
  attack->setCurrentValue(100);
  EXPECT_EQ(Sent().back(), Edit(kBass, 0x0D, 100));
  EXPECT_EQ(attack->currentValue().toInt(), 100);
  EXPECT_EQ(w.ValueLabel("slbAttack")->text(), "100");
}

TEST_F(MainWindowAccessibilityTest, ValueLabelsReadWhatTheyShowWithTheirCaption) {
  TfrmMain& w = OpenConnected();
  w.SelectPart(kBass);
  QAccessibleInterface* cutoff = Of(w.ValueLabel("slbCutoff"));
  EXPECT_EQ(cutoff->text(QAccessible::Name).toStdString(), "Cutoff: 0");
  QTest::keyClick(w.Slider("slbCutoff"), Qt::Key_End);
  EXPECT_EQ(cutoff->text(QAccessible::Name).toStdString(), "Cutoff: 127");
  EXPECT_EQ(Of(w.ValueLabel("slbMixPan"))->text(QAccessible::Name).toStdString(), "Panning: CEN");
  w.Slider("slbTune")->SetPosition(70);
  QTest::keyClick(w.Slider("slbTune"), Qt::Key_Left);
  EXPECT_EQ(Of(w.ValueLabel("slbTune"))->text(QAccessible::Name).toStdString(), "Tune: +5");
}

TEST_F(MainWindowAccessibilityTest, OtherControlsCarryTheirCaptions) {
  TfrmMain& w = Open();
  w.SelectPart(kBass);  // a list field with entries, whose text is not its caption
  const std::pair<const char*, const char*> names[] = {
      {"rdbVCAGateOn", "VCA Gate On"}, {"rdbVCAGateOff", "VCA Gate Off"}, {"rdbLP12", "LP12"},
      {"btPlayNote", "Play Note"},     {"btKick", "KICK"},                {"btGetSound", "GET TEMP"},
      {"btMidi", "Midi Setup"},        {"lblCutoff", "Cutoff"},
  };
  for (auto [control, name] : names) {
    QWidget* widget = Find(control);
    ASSERT_NE(widget, nullptr) << control;
    EXPECT_EQ(Of(widget)->text(QAccessible::Name).toStdString(), name) << control;
  }
  // Where the platform names a control by its content (a list field by its text on Linux), its
  // caption labels it.
  const std::pair<const char*, const char*> captions[] = {
      {"cmbSound", "lblSound"}, {"slbCutoff", "lblCutoff"}, {"slbAttack", "lblAttack"}};
  for (auto [control, caption] : captions) {
    std::vector<QObject*> labels;
    for (const auto& [label, relation] : Of(Find(control))->relations(QAccessible::Label)) {
      labels.push_back(label->object());
    }
    EXPECT_NE(std::find(labels.begin(), labels.end(), Find(caption)), labels.end()) << control;
  }
}

}  // namespace
}  // namespace dazur
