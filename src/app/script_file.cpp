/*
 * Loads a script file whole into memory, after checking that it is a regular file within the size
 * cap, and words each refusal with its path.
 */
#include "app/script_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace grocer {

namespace {

std::string Refused(const std::string& path, const std::string& problem) {
  return path + ": cannot use it as the script: " + problem;
}

}  // namespace

// Use `text` only on true: a failure during the read leaves part of the file in it.
bool ReadScriptFile(const std::string& path, std::string& text, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  // Tested before `ec`, which may be set for a missing file too, so that this case gets its own
  // message.
  if (status.type() == fs::file_type::not_found) return error = Refused(path, "there is no such file"), false;
  if (ec) return error = Refused(path, ec.message()), false;
  if (fs::is_directory(status)) return error = Refused(path, "it is a folder, not a file"), false;
  if (!fs::is_regular_file(status)) return error = Refused(path, "it is not a regular file"), false;
  std::uintmax_t size = fs::file_size(path, ec);
  if (ec) return error = Refused(path, ec.message()), false;
  if (size > kMaxScriptBytes)
    return error = Refused(path, "it is " + std::to_string(size) + " bytes, more than the " +
                                     std::to_string(kMaxScriptBytes >> 20) + " MiB a script may have"),
           false;

  std::ifstream in(path, std::ios::binary);
  // Caught here while errno still tells why; the check after the loop would not notice a failed
  // open.
  if (!in) return error = Refused(path, std::strerror(errno)), false;
  // Read in pieces up to the cap: the file may have grown since it was measured.
  text.clear();
  // `size` has passed the cap, which bounds this allocation.
  text.reserve(static_cast<size_t>(size));
  char piece[8192];
  while (in.read(piece, sizeof piece) || in.gcount() > 0) {
    text.append(piece, static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxScriptBytes) return error = Refused(path, "it grew past the size a script may have"), false;
  }
  // Reaching the end sets eof and fail but not bad, so only a real read error counts.
  if (in.bad()) return error = Refused(path, "it cannot be read"), false;
  return true;
}

}  // namespace grocer
