#include "platform/own_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace grocer {

namespace {

std::string Why(int error) { return std::strerror(error); }

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

std::string NotAFileReason(mode_t mode) {
  std::string kind = KindOf(mode);
  return kind.rfind("not ", 0) == 0 ? "it is " + kind : "it is " + kind + ", not a regular file";
}

bool WriteAll(int fd, std::string_view bytes, std::string& error) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return error = Why(errno), false;
    if (written == 0) return error = "the disk took no more bytes", false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// "save.json.partial-3f2a9c": unique enough that two runs never pick the same one, and made with
// O_EXCL anyway.
std::filesystem::path TemporaryName(const std::filesystem::path& file, int attempt) {
  static std::atomic<unsigned> counter{0};
  auto ticks = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  unsigned long long mix = ticks ^ (static_cast<unsigned long long>(::getpid()) << 20) ^ (counter++ * 0x9E3779B9ull) ^
                           static_cast<unsigned long long>(attempt);
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, ".partial-%06llx", mix & 0xFFFFFFull);
  return file.string() + suffix;
}

// The folder's own entry on the disk, so that a rename survives a power cut. Best effort: some
// file systems refuse to sync a folder and the file itself is already on the disk.
void SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool WriteWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string& error, bool mayReplace) {
  struct stat existing {};
  bool exists = ::lstat(file.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) return error = NotAFileReason(existing.st_mode), false;
  if (exists && !mayReplace) return error = "a file of that name is already there", false;

  std::filesystem::path partial;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
    partial = TemporaryName(file, attempt);
    fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return error = Why(errno), false;
  }
  if (fd < 0) return error = "no free name for its temporary file", false;
  auto fail = [&](const std::string& why) {
    ::close(fd);
    ::unlink(partial.c_str());
    error = why;
    return false;
  };
  if (exists) ::fchmod(fd, existing.st_mode & 07777);  // a replaced file keeps who may read it
  if (!WriteAll(fd, bytes, error)) return fail(error);
  if (::fsync(fd) != 0 && errno != EINVAL) return fail(Why(errno));
  if (::close(fd) != 0) {
    int why = errno;
    ::unlink(partial.c_str());
    return error = Why(why), false;
  }
  if (!mayReplace) {
    // link() refuses a name that is taken, so a file made there meanwhile is not replaced either.
    // A disk without hard links gets a rename after one more look.
    int linked = ::link(partial.c_str(), file.c_str()) == 0 ? 0 : errno;
    bool renamed = false;
    if (linked == EPERM || linked == EOPNOTSUPP || linked == ENOSYS) {
      linked = ::lstat(file.c_str(), &existing) == 0          ? EEXIST
               : ::rename(partial.c_str(), file.c_str()) == 0 ? 0
                                                              : errno;
      renamed = linked == 0;
    }
    if (!renamed) ::unlink(partial.c_str());
    if (linked != 0) return error = linked == EEXIST ? "a file of that name is already there" : Why(linked), false;
  } else if (::rename(partial.c_str(), file.c_str()) != 0) {
    int why = errno;
    ::unlink(partial.c_str());
    return error = Why(why), false;
  }
  SyncFolder(file.parent_path());
  return true;
}

OwnFile::~OwnFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool OwnFile::Open(const std::filesystem::path& path, Mode mode, std::string& error) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) return error = NotAFileReason(info.st_mode), false;
    if (mode == Mode::CreateNew) return error = "a file of that name is already there", false;
  }
  // O_NONBLOCK: a FIFO put there after the check must not hang the game until someone reads it.
  int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
  if (mode == Mode::CreateNew) flags |= O_EXCL;
  if (mode == Mode::Append) flags |= O_APPEND;
  int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) {
    if (errno == ELOOP) return error = "it is a symbolic link, not a regular file", false;
    if (errno == EEXIST) return error = "a file of that name is already there", false;
    return error = Why(errno), false;
  }
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return error = NotAFileReason(info.st_mode), false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (mode == Mode::Replace && ::ftruncate(fd, 0) != 0) {
    int why = errno;
    ::close(fd);
    return error = Why(why), false;
  }
  fd_ = fd;
  size_ = mode == Mode::Append ? static_cast<std::uintmax_t>(info.st_size) : 0;
  return true;
}

bool OwnFile::Write(std::string_view bytes, std::string& error) {
  if (fd_ < 0) return error = "it is not open", false;
  if (!WriteAll(fd_, bytes, error)) return false;
  size_ += bytes.size();
  return true;
}

bool OwnFile::Close(std::string& error) {
  if (fd_ < 0) return true;
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return error = Why(errno), false;
  return true;
}

}  // namespace grocer
