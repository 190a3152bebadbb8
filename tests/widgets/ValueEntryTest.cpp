// Typing a slider's value into its label: the typed text is found among the label's own texts, a
// number goes to the nearest value shown; Enter sends once, Escape and leaving send nothing.
#include "widgets/ValueEntry.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "editor/SoundParameters.h"
#include "support/MainWindowFixture.h"
#include "widgets/TSlider.h"

namespace dazur {
namespace {

using widgets::PositionForTyped;

QString SoundLabel(const char* control, int position) {
  return QString::fromStdString(FindSoundSlider(control)->LabelText(position));
}

TEST(PositionForTyped, FindsTheTypedTextAmongTheLabelsOwn) {
  struct Case {
    const char* control;
    const char* typed;
    std::optional<int> position;
  };
  // Tune shows position - 64 (-64 .. 63); panning OUT2, L 60 .. CEN .. R 60, OUT1 ..; the ADSR
  // sliders are upside down (the label shows 127 - position).
  const Case cases[] = {
      {"slbTune", "-12", 52},        {"slbTune", " 7 ", 71},    {"slbTune", "200", 127},
      {"slbTune", "-500", 0},        {"slbMixPan", "cen", 64},  {"slbMixPan", "0", 64},
      {"slbMixPan", "l 10", 54},    {"slbMixPan", "R10", 74}, {"slbMixPan", "out1", 125},
      {"slbAttack", "100", 27},      {"slbTune", "abc", std::nullopt}, {"slbTune", "", std::nullopt},
  };
  for (const Case& c : cases) {
    const SoundSlider* row = FindSoundSlider(c.control);
    ASSERT_NE(row, nullptr) << c.control;
    const auto found = PositionForTyped(c.typed, row->min, row->max, [&](int p) { return SoundLabel(c.control, p); });
    EXPECT_EQ(found, c.position) << c.control << " typed '" << c.typed << "'";
  }
}

class ValueEntryWindowTest : public test::MainWindowFixture {};

TEST_F(ValueEntryWindowTest, EnterSendsTheTypedValueOnceAndEscapeNothing) {
  TfrmMain& w = OpenConnected();
  w.show();
  QLabel* label = w.ValueLabel("slbTune");
  auto type = [&](const QString& text, Qt::Key key) {
    QTest::mouseDClick(label, Qt::LeftButton);
    auto* edit = w.findChild<QLineEdit*>(label->objectName() + "Edit");
    if (!edit) return false;
    EXPECT_TRUE(edit->isVisible());
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, key);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
  };
  ASSERT_TRUE(type("-12", Qt::Key_Return));
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(Sent()[0], Edit(kKick, 0x08, 52));
  EXPECT_EQ(label->text(), "-12");
  EXPECT_TRUE(label->isVisible());

  backend->ClearSent();
  ASSERT_TRUE(type("20", Qt::Key_Escape));
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(label->text(), "-12");
  EXPECT_EQ(w.findChild<QLineEdit*>(label->objectName() + "Edit"), nullptr) << "the field is gone";
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// Escape in the main window ends every note; in a value being typed it only ends the typing. The
// window is active, as a user's is, so its own Escape would be heard.
TEST_F(ValueEntryWindowTest, EscapeInAValueBeingTypedCancelsTheTypingOnly) {
  TfrmMain& w = OpenConnected();
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  auto* play = Find<QPushButton>("btPlayNote");
  QTest::mouseClick(play, Qt::LeftButton);
  ASSERT_TRUE(play->isChecked());
  QLabel* label = w.ValueLabel("slbCutoff");
  const QString shown = label->text();
  backend->ClearSent();

  QTest::mouseDClick(label, Qt::LeftButton);
  auto* edit = w.findChild<QLineEdit*>(label->objectName() + "Edit");
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(edit->hasFocus());
  QTest::keyClicks(edit, "5");
  QTest::keyClick(edit, Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Sent().empty()) << "neither the value nor All Notes Off went out";
  EXPECT_TRUE(play->isChecked()) << "the note still sounds";
  EXPECT_EQ(w.findChild<QLineEdit*>(label->objectName() + "Edit"), nullptr) << "the typing ended";
  EXPECT_TRUE(label->isVisible());
  EXPECT_EQ(label->text(), shown);

  // Outside a value field Escape still ends the notes.
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_FALSE(play->isChecked());
  EXPECT_FALSE(Sent().empty());
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

}  // namespace
}  // namespace dazur
