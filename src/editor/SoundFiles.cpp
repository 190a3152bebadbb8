#include "editor/SoundFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>

namespace dazur {
namespace {

// "Kick" .. "Bass" for 1 .. 5, empty for any other byte.
std::string PartName(int part) {
  static const char* const kNames[] = {"Kick", "Snare", "Hihat", "Percussion", "Bass"};
  return part >= kKick && part <= kBass ? kNames[part - 1] : "";
}

[[noreturn]] void Fail(int error) { throw FileError(FileErrorText(error)); }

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

void WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    done += static_cast<std::size_t>(n);
  }
}

// A name beside the target that no file has yet: created exclusively, so nothing is overwritten.
int CreateTemporaryBeside(const std::filesystem::path& target, std::filesystem::path& temp) {
  static std::mt19937 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = target;
    temp += ".~" + std::to_string(random() % 1000000) + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

std::string FileErrorText(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return "Datei nicht gefunden";
    case ENAMETOOLONG:
    case EINVAL:
      return "Ungültiger Dateiname";
    case EMFILE:
    case ENFILE:
      return "Zu viele geöffnete Dateien";
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return "Dateizugriff verweigert";
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return "Zu wenig Speicherplatz";
    default:
      return "E/A-Fehler " + std::to_string(error);
  }
}

std::vector<std::uint8_t> ReadFileHead(const std::filesystem::path& fileName, std::size_t limit) {
  if (fileName.empty()) Fail(EINVAL);
  Descriptor file(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) Fail(errno);
  struct stat info {};
  if (::fstat(file.Get(), &info) == 0 && S_ISDIR(info.st_mode)) Fail(EISDIR);
  std::vector<std::uint8_t> bytes(limit);
  std::size_t done = 0;
  while (done < limit) {
    const ssize_t n = ::read(file.Get(), bytes.data() + done, limit - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

void ReplaceFile(const std::filesystem::path& fileName, std::span<const std::uint8_t> bytes) {
  if (fileName.empty()) Fail(EINVAL);
  // A link keeps pointing at the file it named: the file behind it is the one replaced.
  std::error_code ignored;
  const std::filesystem::path target =
      std::filesystem::is_symlink(fileName, ignored) ? std::filesystem::weakly_canonical(fileName, ignored) : fileName;
  std::filesystem::path temp;
  Descriptor file(CreateTemporaryBeside(target, temp));
  if (file.Get() < 0) Fail(errno);
  try {
    // The replaced file keeps its permissions.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) ::fchmod(file.Get(), old.st_mode & 07777);
    WriteAll(file.Get(), bytes);
    if (::fsync(file.Get()) != 0) Fail(errno);
    if (file.Close() != 0) Fail(errno);
    if (::rename(temp.c_str(), target.c_str()) != 0) Fail(errno);
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
}

SoundPartRecord ParseSoundFile(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kSoundFileSize) throw FileError(kPastEndOfFileText);
  bytes = bytes.first(kSoundFileSize);
  if (std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b > 0x7F; })) {
    throw FileError(kBadContentText);
  }
  SoundPartRecord record{};
  std::copy(bytes.begin(), bytes.end(), record.begin());
  return record;
}

PercSet ParsePercSet(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kPercSetFileSize) throw FileError(kPastEndOfFileText);
  bytes = bytes.first(kPercSetFileSize);
  if (std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b > 0x0F; })) {
    throw FileError(kBadContentText);
  }
  PercSet set{};
  for (std::size_t slot = 0; slot < set.size(); ++slot) {
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(slot * set[slot].size()), set[slot].size(),
                set[slot].begin());
  }
  return set;
}

std::string WrongPartText(std::uint8_t filePart, int part) {
  return "Kann keinen " + PartName(filePart) + " nach " + PartName(part) + " laden !!!";
}

void WriteSoundFile(TDeviceState& state, const std::filesystem::path& fileName, int part) {
  SoundPartRecord& record = state.PartRecord(part);
  record[0] = static_cast<std::uint8_t>(part);
  ReplaceFile(fileName, record);
}

std::optional<std::string> ReadSoundFile(TDeviceState& state, const std::filesystem::path& fileName, int part) {
  const SoundPartRecord record = ParseSoundFile(ReadFileHead(fileName, kSoundFileSize));
  if (record[0] != part) return WrongPartText(record[0], part);
  state.PartRecord(part) = record;
  return std::nullopt;
}

void WritePercSetFile(const std::filesystem::path& fileName, const PercSet& set) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kPercSetFileSize);
  for (const PercSetEntry& entry : set) bytes.insert(bytes.end(), entry.begin(), entry.end());
  ReplaceFile(fileName, bytes);
}

PercSet ReadPercSetFile(const std::filesystem::path& fileName) {
  return ParsePercSet(ReadFileHead(fileName, kPercSetFileSize));
}

}  // namespace dazur
