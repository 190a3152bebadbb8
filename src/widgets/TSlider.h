#pragma once
// TSlider: the integer slider every window uses. Two end buttons that repeat while held, a track
// that steps towards a click, a thumb to drag, and the keys. OnChange follows every user action,
// even one that leaves the position where it was; positions set by the program raise nothing.
#include <QTimer>
#include <QWidget>
#include <functional>

namespace dazur::widgets {

class TSlider : public QWidget {
  Q_OBJECT
 public:
  explicit TSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

  int Min() const { return min_; }
  int Max() const { return max_; }
  int Position() const { return position_; }
  void SetRange(int min, int max);
  // Clamps to Min .. Max (a negative value first becomes 0) and raises nothing.
  void SetPosition(int position);
  Qt::Orientation Orientation() const { return orientation_; }
  // A reversed slider has its largest value at its low end, as the vertical sliders have at the
  // top: the value it stands for, and the one assistive technology reads, is Max + Min - Position.
  void SetReversed(bool reversed);
  int Value() const { return reversed_ ? max_ + min_ - position_ : position_; }

  std::function<void(int)> OnChange;
  // A position the user chose another way (typed into the value label): one user action, as a
  // step would be.
  void Choose(int position) { UserSet(position); }

  // Geometry, for painting and for tests that aim at a part of the slider.
  QRect LowButton() const;   // left or upper end button: towards Min
  QRect HighButton() const;  // right or lower end button: towards Max
  QRect Thumb() const;
  int FreeTrackLength() const;

  static constexpr int kThumbLength = 10;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // One small step per notch, up raising the value the slider stands for.
  void wheelEvent(QWheelEvent* event) override;
  QSize sizeHint() const override;

 private:
  friend class TSliderAccessible;
  int ButtonLength() const;
  int Along(const QPoint& p) const;  // coordinate along the track
  int TrackStart() const { return ButtonLength(); }
  void UserSet(int position);        // clamps, stores, raises OnChange, takes the focus
  void UserSetValue(int value) { UserSet(reversed_ ? max_ + min_ - value : value); }
  void AnnounceValue();
  void RepeatStep();
  void ContinueRepeat(int delayMs);  // only while the left button is still held
  void StopRepeat();

  Qt::Orientation orientation_;
  int min_ = 0;
  int max_ = 127;
  int position_ = 0;
  bool reversed_ = false;
  bool dragging_ = false;
  int grab_ = 0;         // where on the thumb it was grabbed
  int repeatStep_ = 0;   // -1 or +1 while an end button is held
  int wheelRest_ = 0;    // a fine wheel's turn not yet a whole notch
  QTimer repeat_;
};

}  // namespace dazur::widgets
