#pragma once
// Only one dazur runs at a time. The lock belongs to the running process: the system lets go of
// it when that process ends in any way, so a crashed run never blocks the next start.
#include <QString>
#include <memory>

#include "app/Tr.h"

#if defined(_WIN32)
#include <QLockFile>
#endif

namespace dazur {

inline const char* const kSecondInstanceText =
    DAZUR_TR_NOOP("dazur", "Das Programm kann nur einmalgestartet werden!");

class SingleInstance {
 public:
  explicit SingleInstance(const QString& lockPath);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;
  // False only when another running dazur holds the lock; held from here until destruction.
  bool Acquire();

  // The lock's place for this user: the runtime folder, else the temporary one.
  static QString DefaultLockPath();

 private:
  QString path_;
#if defined(_WIN32)
  std::unique_ptr<QLockFile> lock_;
#else
  int fd_ = -1;
#endif
};

}  // namespace dazur
