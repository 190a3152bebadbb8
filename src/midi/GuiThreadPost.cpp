#include "midi/GuiThreadPost.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace dazur::midi {

void PostToGuiThread(std::function<void()> fn) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) {
    // A command-line tool without an event loop: there is no other thread to hand over to.
    fn();
    return;
  }
  QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

}  // namespace dazur::midi
