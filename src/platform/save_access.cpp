#include "platform/save_access.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace grocer {

namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

std::string KindOf(fs::file_type type) {
  switch (type) {
    case fs::file_type::fifo: return "a FIFO";
    case fs::file_type::character:
    case fs::file_type::block: return "a device";
    case fs::file_type::socket: return "a socket";
    default: return "not a regular file";
  }
}

// "it is read-only (Permission denied)", or "" when `path` can be written.
std::string ReadOnly(const fs::path& path, int mode) {
  if (::access(path.c_str(), mode) == 0) return "";
  if (errno == EROFS) return "it is on a read-only disk";
  return std::string("it is read-only (") + std::strerror(errno) + ")";
}

}  // namespace

std::string SaveAccessProblem(const fs::path& saveDir) {
  // SQLite writes a log and a lock file beside the save: the folder must take new files.
  if (std::string why = ReadOnly(saveDir, W_OK | X_OK); !why.empty())
    return "Cannot use the save folder " + Quoted(saveDir) + ": " + why + ", and the save writes its files there";
  fs::path file = saveDir / "prefs.db";
  std::error_code ec;
  fs::file_status status = fs::status(file, ec);  // SQLite follows a link: so does the check
  if (status.type() == fs::file_type::not_found || fs::is_directory(status)) return "";
  if (!fs::is_regular_file(status))
    return "Cannot use the saved progress " + Quoted(file) + ": it is " + KindOf(status.type()) + ", not a file";
  if (std::string why = ReadOnly(file, R_OK | W_OK); !why.empty())
    return "Cannot use the saved progress " + Quoted(file) + ": " + why + ", and the game saves as it plays";
  return "";
}

}  // namespace grocer
