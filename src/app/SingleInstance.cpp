#include "app/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace dazur {

SingleInstance::SingleInstance(const QString& lockPath) : path_(lockPath) {}

#if defined(_WIN32)

SingleInstance::~SingleInstance() = default;

bool SingleInstance::Acquire() {
  lock_ = std::make_unique<QLockFile>(path_);
  lock_->setStaleLockTime(0);  // stale only when its owner is gone, however long it ran
  if (lock_->tryLock(0)) return true;
  return lock_->error() != QLockFile::LockFailedError;
}

#else

SingleInstance::~SingleInstance() {
  if (fd_ >= 0) close(fd_);  // lets go of the lock
}

bool SingleInstance::Acquire() {
  if (fd_ >= 0) return true;
  // A lock on an open file rather than a file's existence: nothing is left to go stale, and it
  // costs a system call where a lock file that names its owner costs several reads and writes
  // before the first window.
  const int fd = open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // Where no lock can be made at all, nothing says another dazur runs: this one starts.
  if (fd < 0) return true;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    return !held;
  }
  fd_ = fd;
  return true;
}

#endif

QString SingleInstance::DefaultLockPath() {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) dir = QDir::tempPath();
  QDir().mkpath(dir);
  return QDir(dir).filePath("dazur.lock");
}

}  // namespace dazur
