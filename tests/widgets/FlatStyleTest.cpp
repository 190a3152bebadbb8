// The flat look of the standard controls: radio buttons and check boxes show their indicator,
// ticked or not, in the program's colours; controls outside the program's windows keep the
// base style's look.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QStyleOptionButton>
#include <algorithm>
#include <cstdlib>
#include <set>

#include "widgets/FlatControls.h"
#include "widgets/Palette.h"

namespace dazur::widgets {
namespace {

// The colours inside a button's indicator, as the window draws it.
template <typename Button>
std::set<QRgb> IndicatorColours(bool checked, bool enabled) {
  TBorderlessWindow window("test", " test", QSize(200, 100));
  QFrame* panel = FlatPanel(&window, "panel", QRect(0, 0, 200, 100));
  auto* button = new Button("LP12", panel);
  button->setGeometry(8, 8, 60, 17);
  button->setChecked(checked);
  button->setEnabled(enabled);
  window.ensurePolished();
  button->ensurePolished();
  QStyleOptionButton option;
  option.initFrom(button);
  const auto element = std::is_same_v<Button, QRadioButton> ? QStyle::SE_RadioButtonIndicator
                                                             : QStyle::SE_CheckBoxIndicator;
  const QRect indicator =
      button->style()->subElementRect(element, &option, button).translated(button->pos()).intersected(button->geometry());
  const QImage image = panel->grab().toImage();
  std::set<QRgb> colours;
  for (int y = indicator.top(); y <= indicator.bottom(); ++y) {
    for (int x = indicator.left(); x <= indicator.right(); ++x) colours.insert(image.pixel(x, y) | 0xFF000000u);
  }
  return colours;
}

// The edge of a round indicator is smoothed: its colour shows nearly, not exactly.
bool HasEdge(const std::set<QRgb>& colours) {
  const QColor edge = kEdgeColour;
  return std::any_of(colours.begin(), colours.end(), [&](QRgb c) {
    return std::abs(qRed(c) - edge.red()) + std::abs(qGreen(c) - edge.green()) + std::abs(qBlue(c) - edge.blue()) <= 30;
  });
}

template <typename Button>
void ExpectVisibleIndicators(const char* what) {
  const QRgb panel = kPanelColour.rgb();
  for (bool enabled : {true, false}) {
    const std::set<QRgb> off = IndicatorColours<Button>(false, enabled);
    const std::set<QRgb> on = IndicatorColours<Button>(true, enabled);
    EXPECT_TRUE(off.size() > 1 || !off.contains(panel)) << what << ": unticked indicator is invisible";
    EXPECT_TRUE(HasEdge(off) || !enabled) << what << ": no edge";
    EXPECT_NE(on, off) << what << (enabled ? "" : " (disabled)") << ": ticked looks like unticked";
  }
}

TEST(FlatStyle, RadioButtonsAndCheckBoxesShowTheirIndicator) {
  ExpectVisibleIndicators<QRadioButton>("radio button");
  ExpectVisibleIndicators<QCheckBox>("check box");
}

// The colour at a button's top left corner, where its edge is drawn.
QRgb EdgeOf(QWidget& window, QWidget* parent, bool checked) {
  auto* button = new QPushButton("SET", parent);
  button->setCheckable(true);
  button->setChecked(checked);
  button->setGeometry(8, 8, 49, 17);
  window.resize(100, 40);
  return window.grab().toImage().pixel(8, 8) | 0xFF000000u;
}

TEST(FlatStyle, ButtonsAreFlatInTheProgramsWindowsOnly) {
  for (bool checked : {false, true}) {
    TBorderlessWindow ours("test", " test", QSize(100, 40));
    EXPECT_EQ(EdgeOf(ours, &ours, checked), checked ? QColor(Qt::black).rgb() : kEdgeColour.rgb()) << checked;
    QWidget other;  // a message box or file dialog keeps the base style
    EXPECT_NE(EdgeOf(other, &other, checked), kEdgeColour.rgb()) << checked;
  }
}

// A table's tick box, e.g. the library's favourite mark, must not look ticked on a selected row.
TEST(FlatStyle, ATablesTickBoxReadsTheSameOnASelectedRow) {
  TBorderlessWindow window("test", " test", QSize(200, 100));
  QStandardItemModel model(2, 1);
  for (int row : {0, 1}) {
    auto* item = new QStandardItem("name");
    item->setCheckable(true);
    item->setCheckState(row == 0 ? Qt::Unchecked : Qt::Checked);
    model.setItem(row, item);
  }
  auto* view = new QTableView(&window);
  view->setModel(&model);
  view->setGeometry(0, 0, 200, 100);
  for (bool selected : {false, true}) {
    if (selected) view->selectAll();
    const QImage image = view->viewport()->grab().toImage();
    for (int row : {0, 1}) {
      const QRect cell = view->visualRect(model.index(row, 0));
      // The middle of the box: the first pixel, from the cell's left, that is neither ground nor edge.
      const QRgb ground = image.pixel(cell.left() + 1, cell.center().y());
      QRgb middle = ground;
      int edges = 0;
      for (int x = cell.left(); x < cell.left() + 30 && edges < 2; ++x) {
        const QRgb c = image.pixel(x, cell.center().y()) | 0xFF000000u;
        if (c == (kEdgeColour.rgb() | 0xFF000000u)) {
          ++edges;
        } else if (edges == 1 && c != (ground | 0xFF000000u)) {
          middle = image.pixel(x + 3, cell.center().y()) | 0xFF000000u;
          break;
        }
      }
      EXPECT_EQ(QColor(middle), row == 1 ? QColor(Qt::black) : QColor(Qt::white))
          << (selected ? "selected " : "") << (row == 1 ? "ticked" : "unticked");
    }
  }
}

// Without a window manager that moves windows, the title bar moves its window itself.
TEST(FlatControls, DraggingTheTitleMovesTheWindow) {
  TBorderlessWindow window("test", " test", QSize(200, 100));
  window.move(50, 60);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QWidget* title = window.findChild<TitlePanel*>();
  ASSERT_NE(title, nullptr);
  const QPoint start = window.pos();
  const QPoint grip(20, 5);
  auto send = [&](QEvent::Type type, QPoint offset, Qt::MouseButtons buttons) {
    const QPoint local = grip + offset;
    QMouseEvent event(type, local, title->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(title, &event);
  };
  send(QEvent::MouseButtonPress, {}, Qt::LeftButton);
  send(QEvent::MouseMove, QPoint(30, 40), Qt::LeftButton);
  send(QEvent::MouseButtonRelease, QPoint(30, 40), Qt::NoButton);
  EXPECT_EQ(window.pos(), start + QPoint(30, 40));
  send(QEvent::MouseMove, QPoint(60, 60), Qt::NoButton);
  EXPECT_EQ(window.pos(), start + QPoint(30, 40)) << "a move after the release moves nothing";
}

}  // namespace
}  // namespace dazur::widgets
