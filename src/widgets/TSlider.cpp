/*
 * Implements the integer slider, working its geometry out from the current size on each call.
 * Every user action, from mouse, keys, wheel, hold-repeat or Choose, goes through UserSet, which
 * clamps via SetPosition and then raises OnChange; SetPosition alone only repaints and announces.
 * A held end button steps at once, then a single-shot timer steps after 400 ms and every 50 ms
 * after that, restarted only while the left button stays down.
 */
#include "widgets/TSlider.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "widgets/Accessibility.h"
#include "widgets/Palette.h"

namespace dazur::widgets {
namespace {
constexpr int kSmallStep = 1;
constexpr int kLargeStep = 1;
constexpr int kRepeatDelayMs = 400;
constexpr int kRepeatIntervalMs = 50;
}  // namespace

TSlider::TSlider(Qt::Orientation orientation, QWidget* parent) : QWidget(parent), orientation_(orientation) {
  InstallAccessibility();
  setFocusPolicy(Qt::StrongFocus);
  // One shot per step: a step whose handler opens a box raises no further step meanwhile.
  repeat_.setSingleShot(true);
  connect(&repeat_, &QTimer::timeout, this, [this] {
    RepeatStep();
    ContinueRepeat(kRepeatIntervalMs);
  });
}

// A max below min collapses the range to min; re-applying the position pulls it inside, so 100 in
// 0..127 becomes 63 after SetRange(0, 63).
void TSlider::SetRange(int min, int max) {
  min_ = min;
  max_ = std::max(min, max);
  SetPosition(position_);
}

void TSlider::SetPosition(int position) {
  // A negative request becomes 0 before the clamp, so -5 in a range of -10..10 ends at 0.
  if (position < 0) position = 0;
  position_ = std::clamp(position, min_, max_);
  update();
  AnnounceValue();
}

void TSlider::SetReversed(bool reversed) {
  reversed_ = reversed;
  AnnounceValue();
}

void TSlider::AnnounceValue() {
  // Reports Value(), so a reversed slider is heard by its reversed number.
  if (QAccessible::isActive()) {
    QAccessibleValueChangeEvent event(this, Value());
    QAccessible::updateAccessibility(&event);
  }
}

int TSlider::ButtonLength() const { return orientation_ == Qt::Horizontal ? height() : width(); }

int TSlider::Along(const QPoint& p) const { return orientation_ == Qt::Horizontal ? p.x() : p.y(); }

int TSlider::FreeTrackLength() const {
  const int length = orientation_ == Qt::Horizontal ? width() : height();
  // Never below 1, so Thumb and mouseMoveEvent never divide by zero; at the 145 x 17 size hint it
  // is 145 - 34 - 10 = 101.
  return std::max(1, length - 2 * ButtonLength() - kThumbLength);
}

QRect TSlider::LowButton() const { return QRect(0, 0, ButtonLength(), ButtonLength()); }

QRect TSlider::HighButton() const {
  const int b = ButtonLength();
  return orientation_ == Qt::Horizontal ? QRect(width() - b, 0, b, b) : QRect(0, height() - b, b, b);
}

QRect TSlider::Thumb() const {
  const int span = max_ - min_;
  // Position 64 in 0..127 on a 101-pixel track gives lround(50.9) = 51, so the thumb starts at 17
  // + 51 = 68; an empty range keeps it at the track start.
  const int offset = span == 0 ? 0 : static_cast<int>(std::lround(double(position_ - min_) * FreeTrackLength() / span));
  const int at = TrackStart() + offset;
  return orientation_ == Qt::Horizontal ? QRect(at, 0, kThumbLength, height()) : QRect(0, at, width(), kThumbLength);
}

void TSlider::UserSet(int position) {
  SetPosition(position);
  setFocus(Qt::MouseFocusReason);
  // Raised with the clamped position, even when the position did not move.
  if (OnChange) OnChange(position_);
}

void TSlider::RepeatStep() {
  if (repeatStep_ != 0) UserSet(position_ + repeatStep_ * kSmallStep);
}

void TSlider::ContinueRepeat(int delayMs) {
  // The release may have gone elsewhere (an error box opened under the held button takes it):
  // the hold itself, not our release handler, decides whether the repeat goes on.
  if (repeatStep_ != 0 && (QGuiApplication::mouseButtons() & Qt::LeftButton)) {
    repeat_.start(delayMs);
  } else {
    StopRepeat();
  }
}

void TSlider::StopRepeat() {
  repeatStep_ = 0;
  repeat_.stop();
}

// End buttons are tested first, then the thumb; anywhere else on the track steps towards the click
// by kLargeStep.
void TSlider::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint p = event->position().toPoint();
  if (LowButton().contains(p) || HighButton().contains(p)) {
    repeatStep_ = LowButton().contains(p) ? -1 : 1;
    RepeatStep();
    ContinueRepeat(kRepeatDelayMs);
    return;
  }
  const QRect thumb = Thumb();
  if (thumb.contains(p)) {
    dragging_ = true;
    // grab_ keeps the grabbed point under the pointer, so the thumb does not jump when the drag
    // starts.
    grab_ = Along(p) - Along(thumb.topLeft());
    setFocus(Qt::MouseFocusReason);
    return;
  }
  UserSet(position_ + (Along(p) < Along(thumb.topLeft()) ? -kLargeStep : kLargeStep));
}

void TSlider::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
  // Inverse of Thumb: an offset of 51 on a 101-pixel track in 0..127 gives lround(64.1) = 64;
  // UserSet clamps a pointer beyond either end.
  const int offset = Along(event->position().toPoint()) - grab_ - TrackStart();
  UserSet(min_ + static_cast<int>(std::lround(double(offset) / FreeTrackLength() * (max_ - min_))));
}

void TSlider::mouseReleaseEvent(QMouseEvent*) {
  dragging_ = false;
  StopRepeat();
}

void TSlider::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left:
    // Keys move the position, so on a reversed slider Up raises the value the slider stands for.
    case Qt::Key_Up: UserSet(position_ - kSmallStep); break;
    case Qt::Key_Right:
    case Qt::Key_Down: UserSet(position_ + kSmallStep); break;
    case Qt::Key_PageUp: UserSet(position_ - kLargeStep); break;
    case Qt::Key_PageDown: UserSet(position_ + kLargeStep); break;
    case Qt::Key_Home: UserSet(min_); break;
    case Qt::Key_End: UserSet(max_); break;
    default: QWidget::keyPressEvent(event);
  }
}

void TSlider::wheelEvent(QWheelEvent* event) {
  constexpr int kNotch = 120;  // eighths of a degree: one notch of a common wheel
  const QPoint delta = event->angleDelta();
  // A purely horizontal turn counts with its sign flipped; the remainder carries over between
  // events, so two 60-unit turns make one step.
  wheelRest_ += delta.y() != 0 ? delta.y() : -delta.x();
  event->accept();
  while (wheelRest_ >= kNotch || wheelRest_ <= -kNotch) {
    const int step = wheelRest_ > 0 ? kSmallStep : -kSmallStep;
    wheelRest_ -= step * kNotch;
    // Steps the value, not the position, so turning up raises Value on reversed sliders too.
    UserSetValue(Value() + step);
  }
}

QSize TSlider::sizeHint() const { return orientation_ == Qt::Horizontal ? QSize(145, 17) : QSize(17, 130); }

void TSlider::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const bool enabled = isEnabled();
  painter.fillRect(rect(), kPressedColour);
  painter.setPen(QColor(120, 112, 92));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  // End buttons with arrows pointing along the track.
  for (const QRect& button : {LowButton(), HighButton()}) {
    painter.fillRect(button.adjusted(1, 1, -1, -1), kPanelColour);
    painter.setPen(QColor(120, 112, 92));
    painter.drawRect(button.adjusted(0, 0, -1, -1));
    const QPointF c = QRectF(button).center();
    const double s = button.width() / 5.0;
    const bool low = button == LowButton();
    QPainterPath arrow;
    if (orientation_ == Qt::Horizontal) {
      // The tip sits d from the centre along the track and the 2s-wide base sits at -d; the low
      // button's negative d points the tip towards the start.
      const double d = low ? -s : s;
      arrow.moveTo(c.x() + d, c.y());
      arrow.lineTo(c.x() - d, c.y() - s);
      arrow.lineTo(c.x() - d, c.y() + s);
    } else {
      const double d = low ? -s : s;
      arrow.moveTo(c.x(), c.y() + d);
      arrow.lineTo(c.x() - s, c.y() - d);
      arrow.lineTo(c.x() + s, c.y() - d);
    }
    arrow.closeSubpath();
    painter.fillPath(arrow, enabled ? Qt::black : QColor(150, 150, 150));
  }
  painter.fillRect(Thumb(), enabled ? kThumbColour : QColor(190, 186, 175));
  if (hasFocus()) {
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(Thumb().adjusted(1, 1, -2, -2));
  }
}

}  // namespace dazur::widgets
