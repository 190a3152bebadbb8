/*
 * A proxy style over Fusion that paints the flat look itself only for controls whose top-level
 * window is a TBorderlessWindow, and passes every other widget to the base style unchanged. It
 * replaces button panels, radio and check indicators, table tick boxes, tool buttons, combo boxes
 * and group boxes. Geometry and drawing are tied together: subControlRect places the combo arrow,
 * the edit field and the group title, and the drawing code asks for those rectangles. pixelMetric
 * reports the indicator size and a zero press shift so that layout matches what is painted.
 */
#include "widgets/FlatStyle.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include "widgets/FlatControls.h"
#include "widgets/Palette.h"

namespace dazur::widgets {
namespace {

// Used only by the radio and check indicators when their control is disabled; the table tick box
// ignores the enabled state.
const QColor kDisabledEdge(160, 155, 140);
const QColor kDisabledFill(228, 225, 212);
const QColor kDisabledMark(150, 150, 150);

// The indicators are painted at this size and pixelMetric reports the same value, so the space the
// layout reserves is exactly the square drawn.
constexpr int kIndicatorSize = 11;
constexpr int kComboArrowWidth = 16;
constexpr int kGroupTitleLeft = 7;

// Looks at the widget's top-level window, so a control nested at any depth inside a borderless
// window qualifies; a null widget, or any other window, gets the base style.
bool InOurWindow(const QWidget* widget) {
  return widget != nullptr && qobject_cast<const TBorderlessWindow*>(widget->window()) != nullptr;
}

// Pressed and ticked buttons share one look: lighter, with a black edge.
void ButtonPanel(QPainter* painter, const QStyleOption* option) {
  // State_On also catches a checkable button that is toggled on, so it stays drawn pressed while
  // checked.
  const bool down = option->state & (QStyle::State_Sunken | QStyle::State_On);
  painter->save();
  painter->setPen(down ? QColor(Qt::black) : kEdgeColour);
  painter->setBrush(down ? kPressedColour : kPanelColour);
  // The one-pixel shrink keeps the outline inside the option rect: for a 75×23 button,
  // drawRect(0,0,74,22) covers pixels 0..74 by 0..22.
  painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
  painter->restore();
}

void RadioIndicator(QPainter* painter, const QStyleOption* option) {
  const bool enabled = option->state & QStyle::State_Enabled;
  // The half-pixel inset puts the antialiased edge on pixel centres, so the circle runs from 0.5
  // to 10.5 and stays within the 11×11 square.
  const QRectF circle = QRectF(option->rect.topLeft(), QSizeF(kIndicatorSize, kIndicatorSize)).adjusted(0.5, 0.5, -0.5, -0.5);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(enabled ? kEdgeColour : kDisabledEdge);
  painter->setBrush(enabled ? kPressedColour : kDisabledFill);
  painter->drawEllipse(circle);
  if (option->state & QStyle::State_On) {
    painter->setPen(Qt::NoPen);
    painter->setBrush(enabled ? QColor(Qt::black) : kDisabledMark);
    painter->drawEllipse(circle.center(), 2.25, 2.25);
  }
  painter->restore();
}

// An edge, a gap of the panel's colour, and a small square that is black when ticked.
void CheckIndicator(QPainter* painter, const QStyleOption* option) {
  const bool enabled = option->state & QStyle::State_Enabled;
  const QRect box(option->rect.topLeft(), QSize(kIndicatorSize, kIndicatorSize));
  const bool ticked = option->state & QStyle::State_On;
  painter->save();
  painter->setPen(enabled ? kEdgeColour : kDisabledEdge);
  painter->setBrush(Qt::NoBrush);
  painter->drawRect(box.adjusted(0, 0, -1, -1));
  const QColor mark = ticked ? (enabled ? QColor(Qt::black) : kDisabledMark) : (enabled ? kPressedColour : kDisabledFill);
  // The 11-pixel box has its edge at pixels 0 and 10; the inset of 3 fills pixels 3..7, a 5×5
  // square, leaving two pixels of gap on each side.
  painter->fillRect(box.adjusted(3, 3, -3, -3), mark);
  painter->restore();
}

// A table's tick box keeps its own white ground, so that on a selected (dark) row an unticked box
// does not look ticked.
void ItemCheckIndicator(QPainter* painter, const QStyleOption* option) {
  // Centres the box vertically in the row: a 20-pixel row gives (20 − 11) / 2 = 4 pixels from the
  // top.
  const QRect box(option->rect.topLeft() + QPoint(0, (option->rect.height() - kIndicatorSize) / 2),
                  QSize(kIndicatorSize, kIndicatorSize));
  painter->save();
  painter->setPen(kEdgeColour);
  painter->setBrush(Qt::white);
  painter->drawRect(box.adjusted(0, 0, -1, -1));
  if (option->state & QStyle::State_On) painter->fillRect(box.adjusted(3, 3, -3, -3), Qt::black);
  painter->restore();
}

// The keyboard's focus, shown inside a control the style draws itself.
void FocusFrame(const QStyle* style, const QStyleOption* option, const QRect& rect, QPainter* painter,
                const QWidget* widget) {
  if (!(option->state & QStyle::State_HasFocus)) return;
  QStyleOptionFocusRect focus;
  // Copies only the base QStyleOption part (state, palette, direction, font metrics) into the
  // focus option, then replaces its rectangle.
  focus.QStyleOption::operator=(*option);
  focus.rect = rect;
  style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
}

}  // namespace

// QProxyStyle takes ownership of the base style created here.
FlatStyle::FlatStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void FlatStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
  if (InOurWindow(widget)) {
    switch (element) {
      case PE_PanelButtonCommand:
      case PE_PanelButtonTool: ButtonPanel(painter, option); return;
      case PE_IndicatorRadioButton: RadioIndicator(painter, option); return;
      case PE_IndicatorCheckBox: CheckIndicator(painter, option); return;
      case PE_IndicatorItemViewItemCheck: ItemCheckIndicator(painter, option); return;
      default: break;
    }
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void FlatStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
  // Only the bevel is replaced; the label is still drawn by the base style through
  // CE_PushButtonLabel.
  if (element == CE_PushButtonBevel && InOurWindow(widget)) {
    ButtonPanel(painter, option);
    // The base style draws the focus with the bevel it no longer draws here.
    FocusFrame(proxy(), option, option->rect.adjusted(2, 2, -2, -2), painter, widget);
    return;
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}

void FlatStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                   const QWidget* widget) const {
  if (!InOurWindow(widget)) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  switch (control) {
    case CC_ToolButton:
      // If the cast fails, the switch breaks out and the base style draws the control.
      if (const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option)) {
        ButtonPanel(painter, button);
        // The icon stays where it is when pressed: the panel alone shows the press.
        QStyleOptionToolButton label = *button;
        label.state &= ~(State_Sunken | State_On | State_Raised);
        // The one-pixel inset keeps the icon clear of the panel's edge.
        label.rect = button->rect.adjusted(1, 1, -1, -1);
        proxy()->drawControl(CE_ToolButtonLabel, &label, painter, widget);
        FocusFrame(proxy(), button, button->rect.adjusted(2, 2, -2, -2), painter, widget);
        return;
      }
      break;
    case CC_ComboBox:
      if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
        painter->save();
        painter->setPen(kEdgeColour);
        painter->setBrush(combo->palette.base());
        painter->drawRect(combo->rect.adjusted(0, 0, -1, -1));
        painter->restore();
        QStyleOption arrow = *combo;
        // For a 22-pixel-high combo, the arrow rect is 16×20; the inset of 3 and 4 leaves a 10×12
        // arrow.
        arrow.rect = subControlRect(CC_ComboBox, combo, SC_ComboBoxArrow, widget).adjusted(3, 4, -3, -4);
        proxy()->drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
        // Only a non-editable combo gets a focus frame, drawn around its text field.
        if (!combo->editable) {
          FocusFrame(proxy(), combo, subControlRect(CC_ComboBox, combo, SC_ComboBoxEditField, widget), painter, widget);
        }
        return;
      }
      break;
    case CC_GroupBox:
      if (const auto* group = qstyleoption_cast<const QStyleOptionGroupBox*>(option)) {
        const QRect title = subControlRect(CC_GroupBox, group, SC_GroupBoxLabel, widget);
        painter->save();
        painter->fillRect(group->rect, kPanelColour);
        // The edge runs behind the title, which breaks it.
        painter->setClipRegion(QRegion(group->rect).subtracted(title.adjusted(-1, 0, 1, 0)));
        painter->setPen(kEdgeColour);
        painter->drawRect(group->rect.adjusted(0, 0, -1, -1));
        painter->restore();
        // The title is greyed through the palette when the group is disabled.
        proxy()->drawItemText(painter, title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, group->palette,
                              group->state & State_Enabled, group->text, QPalette::WindowText);
        return;
      }
      break;
    default: break;
  }
  QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QRect FlatStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                const QWidget* widget) const {
  if (InOurWindow(widget)) {
    const QRect r = option->rect;
    if (control == CC_ComboBox) {
      switch (sub) {
        // right() is inclusive: for a combo at x 0 and 100 wide, right() is 99, so the arrow
        // covers 83..98 and pixel 99 stays free for the edge.
        case SC_ComboBoxArrow: return QRect(r.right() - kComboArrowWidth, r.top() + 1, kComboArrowWidth, r.height() - 2);
        // In the same 100-pixel combo, the field ends at 99 − 17 = 82, just left of the arrow at
        // 83.
        case SC_ComboBoxEditField: return r.adjusted(2, 1, -kComboArrowWidth - 1, -1);
        case SC_ComboBoxFrame:
        case SC_ComboBoxListBoxPopup: return r;
        default: break;
      }
    }
    if (control == CC_GroupBox) {
      if (const auto* group = qstyleoption_cast<const QStyleOptionGroupBox*>(option)) {
        const QFontMetrics metrics = group->fontMetrics;
        // The title is exactly as wide as its text and as tall as one line, set at the group's top
        // edge, so the frame line runs behind it.
        const QRect title(r.left() + kGroupTitleLeft, r.top(), metrics.horizontalAdvance(group->text), metrics.height());
        switch (sub) {
          case SC_GroupBoxLabel: return title;
          case SC_GroupBoxFrame: return r;
          // Contents start below the title's height and one pixel in from the edge on the other
          // three sides.
          case SC_GroupBoxContents: return r.adjusted(1, title.height(), -1, -1);
          // An empty rectangle leaves no room for a check box in the title.
          case SC_GroupBoxCheckBox: return {};
          default: break;
        }
      }
    }
  }
  return QProxyStyle::subControlRect(control, option, sub, widget);
}

int FlatStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  if (InOurWindow(widget)) {
    switch (metric) {
      case PM_ExclusiveIndicatorWidth:
      case PM_ExclusiveIndicatorHeight:
      case PM_IndicatorWidth:
      case PM_IndicatorHeight: return kIndicatorSize;
      // A zero shift keeps a pressed button's label in place; only the panel shows the press.
      case PM_ButtonShiftHorizontal:
      case PM_ButtonShiftVertical: return 0;
      default: break;
    }
  }
  return QProxyStyle::pixelMetric(metric, option, widget);
}

}  // namespace dazur::widgets
