// OwnFile: how the game writes a file of its own (an exported save, a screenshot, a recording, a
// report, the log). A link is never followed, only a regular file is written or replaced, and
// every write is checked, so a full disk is an error and never a short file reported as written.
//
// Errors are the reason only ("it is a symbolic link", "No space left on device"); the caller
// names the file and what it was doing.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace grocer {

// Replaces `file` whole with `bytes`: they go into a new temporary file beside it (created
// exclusively, so a link planted there is never followed), are flushed to the disk and only then
// renamed over `file`. A `file` that is there and is not a regular file is refused, and so is one
// that is there at all unless `mayReplace`. A failure leaves `file` as it was and no temporary file.
bool WriteWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string& error,
                    bool mayReplace = true);

// A file written from start to end (a recording) or appended to (a log), opened without following
// a link and refused unless it is a regular file.
class OwnFile {
 public:
  enum class Mode {
    CreateNew,  ///< refused if anything is at the path
    Replace,    ///< a regular file there is emptied first
    Append,     ///< written after what a regular file there holds
  };

  OwnFile() = default;
  OwnFile(const OwnFile&) = delete;
  OwnFile& operator=(const OwnFile&) = delete;
  ~OwnFile();

  bool Open(const std::filesystem::path& path, Mode mode, std::string& error);
  // Every byte written, or false with the reason (the file stays open; what made it in stays).
  bool Write(std::string_view bytes, std::string& error);
  // Closes the file; false when the system reports that some of it did not reach the disk.
  bool Close(std::string& error);
  bool IsOpen() const { return fd_ >= 0; }
  // Bytes in the file when it was opened plus every byte written since.
  std::uintmax_t Size() const { return size_; }

 private:
  int fd_ = -1;
  std::uintmax_t size_ = 0;
};

}  // namespace grocer
