#include "app/FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <random>

namespace dazur {
namespace {

// Closes the descriptor when the scope ends, whichever way it ends.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  // Closes now; a failed close means the data may not have reached the disk.
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

[[noreturn]] void Fail(int error, const std::filesystem::path& file) {
  throw FileError(FileErrorText(error), file, error);
}

// No file could be made in the folder, for error: said of the folder, as what it is.
[[noreturn]] void FolderRefuses(const std::filesystem::path& folder, int error) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) {
    throw FileError(Arg(Tr("dazur", "Ordner %1 nicht gefunden"), {folder.string()}), error);
  }
  if (!S_ISDIR(info.st_mode)) throw FileError(Arg(Tr("dazur", "%1 ist kein Ordner"), {folder.string()}), error);
  // There, and still no file can be made in it: a folder of the system such as /proc.
  throw FileError(Arg(Tr("dazur", "Im Ordner %1 können keine Dateien angelegt werden"), {folder.string()}), error);
}

void WriteAll(int fd, std::span<const std::uint8_t> bytes, const std::filesystem::path& file) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno, file);
    }
    done += static_cast<std::size_t>(n);
  }
}

// The file a name stands for: links followed, each relative to the folder it lies in. Only the
// last part of the name is a concern; a linked folder on the way is the same folder anyway.
std::filesystem::path FollowLinks(const std::filesystem::path& fileName) {
  std::filesystem::path path = fileName;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char target[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
    if (length < 0) Fail(errno, fileName);
    if (static_cast<std::size_t>(length) == sizeof target) Fail(ENAMETOOLONG, fileName);
    const std::filesystem::path next(std::string(target, static_cast<std::size_t>(length)));
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  Fail(ELOOP, fileName);
}

// A short name in the folder that no file has yet, created exclusively and never through a link
// someone put there: so the name stays short beside the longest names, and nothing is
// overwritten.
int CreateTemporaryIn(const std::filesystem::path& folder, std::filesystem::path& temp) {
  static std::mt19937 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = folder / (".~" + std::to_string(100000 + random() % 900000) + ".tmp");
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// The fallback where no temporary file can be made: the file itself, emptied and written, then
// flushed. A failure part way leaves it incomplete, which the folder's rights leave no way around.
void WriteInPlace(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                  const std::filesystem::path& fileName) {
  Descriptor file(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  if (file.Get() < 0) Fail(errno, fileName);
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) Fail(errno, fileName);
  if (!S_ISREG(info.st_mode)) throw FileError(Tr("dazur", kNotARegularFileText), fileName);
  if (::ftruncate(file.Get(), 0) != 0) Fail(errno, fileName);
  WriteAll(file.Get(), bytes, fileName);
  if (::fsync(file.Get()) != 0) Fail(errno, fileName);
  if (file.Close() != 0) Fail(errno, fileName);
}

}  // namespace

FileError::FileError(const std::string& text, const std::filesystem::path& file, int code)
    : std::runtime_error(text + " (" + file.string() + ")"), text_(text), code_(code) {}

FileError::FileError(const std::string& text, int code) : std::runtime_error(text), text_(text), code_(code) {}

std::string FileErrorText(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return Tr("dazur", "Datei nicht gefunden");
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP:
      return Tr("dazur", "Ungültiger Dateiname");
    case EMFILE:
    case ENFILE:
      return Tr("dazur", "Zu viele geöffnete Dateien");
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return Tr("dazur", "Dateizugriff verweigert");
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return Tr("dazur", "Zu wenig Speicherplatz");
    default:
      return Arg(Tr("dazur", "E/A-Fehler %1"), {std::to_string(error)});
  }
}

std::vector<std::uint8_t> ReadFileHead(const std::filesystem::path& fileName, std::size_t limit) {
  if (fileName.empty()) throw FileError(FileErrorText(EINVAL), EINVAL);
  // Without O_NONBLOCK the open of a FIFO waits for a writer; the type is known only once open.
  Descriptor file(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.Get() < 0) Fail(errno, fileName);
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) Fail(errno, fileName);
  if (S_ISDIR(info.st_mode)) Fail(EISDIR, fileName);
  if (!S_ISREG(info.st_mode)) throw FileError(Tr("dazur", kNotARegularFileText), fileName);
  // A regular file's size may say little (a sparse file, a file of /proc): the reads decide, in
  // pieces, so that a small file under a large limit costs a small buffer.
  constexpr std::size_t kPiece = 64 * 1024;
  std::vector<std::uint8_t> bytes;
  while (bytes.size() < limit) {
    const std::size_t done = bytes.size();
    bytes.resize(done + std::min(kPiece, limit - done));
    const ssize_t n = ::read(file.Get(), bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      bytes.resize(done);
      if (errno == EINTR) continue;
      Fail(errno, fileName);
    }
    bytes.resize(done + static_cast<std::size_t>(n));
    if (n == 0) break;
  }
  return bytes;
}

void ReplaceFile(const std::filesystem::path& fileName, std::span<const std::uint8_t> bytes) {
  if (fileName.empty()) throw FileError(FileErrorText(EINVAL), EINVAL);
  // A link keeps pointing at the file it named: the file behind it is the one replaced.
  const std::filesystem::path target = FollowLinks(fileName);
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";

  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists) {
    if (S_ISDIR(old.st_mode)) Fail(EISDIR, fileName);
    if (!S_ISREG(old.st_mode)) throw FileError(Tr("dazur", kNotARegularFileText), fileName);
    // The rename would replace a file whatever its mode says; a read-only file stays as it is.
    if ((old.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0) Fail(EACCES, fileName);
  }

  std::filesystem::path temp;
  Descriptor file(CreateTemporaryIn(folder, temp));
  if (file.Get() < 0) {
    const int error = errno;
    if (exists && (error == EACCES || error == EPERM)) {
      WriteInPlace(target, bytes, fileName);
      return;
    }
    if (error == ENOENT || error == ENOTDIR) FolderRefuses(folder, error);
    Fail(error, fileName);
  }
  try {
    // The replaced file keeps its permissions.
    if (exists) ::fchmod(file.Get(), old.st_mode & 07777);
    WriteAll(file.Get(), bytes, fileName);
    if (::fsync(file.Get()) != 0) Fail(errno, fileName);
    if (file.Close() != 0) Fail(errno, fileName);
    if (::rename(temp.c_str(), target.c_str()) != 0) {
      const int error = errno;
      if (error == ENOENT || error == ENOTDIR) FolderRefuses(folder, error);
      Fail(error, fileName);
    }
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
}

}  // namespace dazur
