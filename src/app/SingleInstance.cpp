#include "app/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

namespace dazur {

SingleInstance::SingleInstance(const QString& lockPath) : lock_(std::make_unique<QLockFile>(lockPath)) {
  lock_->setStaleLockTime(0);  // stale only when its owner is gone, however long it ran
}

bool SingleInstance::Acquire() { return lock_->tryLock(0); }

QString SingleInstance::DefaultLockPath() {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) dir = QDir::tempPath();
  QDir().mkpath(dir);
  return QDir(dir).filePath("dazur.lock");
}

}  // namespace dazur
