#pragma once
// Only one dazur runs at a time. A lock file that names its owner's process: one left behind by
// a crashed run is recognised as stale and taken over, so it never blocks a start for good.
#include <QLockFile>
#include <QString>
#include <memory>

namespace dazur {

inline const char* const kSecondInstanceText = "Das Programm kann nur einmalgestartet werden!";

class SingleInstance {
 public:
  explicit SingleInstance(const QString& lockPath);
  // True when this process is the only dazur; the lock is held until destruction.
  bool Acquire();

  // The lock's place for this user: the runtime folder, else the temporary one.
  static QString DefaultLockPath();

 private:
  std::unique_ptr<QLockFile> lock_;
};

}  // namespace dazur
