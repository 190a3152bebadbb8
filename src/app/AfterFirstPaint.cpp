#include "app/AfterFirstPaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace dazur {
namespace {

// Sees the window's first paint event; the action is queued behind it, so it runs once the
// painted frame has been handed to the window system.
class FirstPaintFilter : public QObject {
 public:
  FirstPaintFilter(QWidget& window, std::function<void()> action)
      : QObject(&window), action_(std::move(action)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !queued_) {
      queued_ = true;
      watched->removeEventFilter(this);
      QTimer::singleShot(0, this, [this] {
        std::function<void()> action = std::move(action_);
        deleteLater();
        action();
      });
    }
    return false;
  }

 private:
  std::function<void()> action_;
  bool queued_ = false;
};

}  // namespace

void RunAfterFirstPaint(QWidget& window, std::function<void()> action) {
  window.installEventFilter(new FirstPaintFilter(window, std::move(action)));
}

}  // namespace dazur
