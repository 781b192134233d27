#include "app/script_output_path.h"

#include <system_error>

namespace grocer {

bool ScriptOutputPath(const ScriptFiles& files, const std::string& name, std::filesystem::path& out,
                      std::string& error) {
  namespace fs = std::filesystem;
  if (name.empty()) return error = "it names no file", false;
  if (files.asGiven) return out = name, true;
  std::error_code ec;
  fs::path base = fs::absolute(files.folder, ec).lexically_normal();
  if (ec) return error = ec.message(), false;
  if (!base.has_filename() && base != base.root_path()) base = base.parent_path();  // "/run/shots/" as "/run/shots"
  fs::path wanted(name);
  fs::path candidate = (wanted.is_absolute() ? wanted : base / wanted).lexically_normal();
  fs::path inside = candidate.lexically_relative(base);
  const std::string outside =
      "it is outside the folder a script writes to (" + base.string() + "; --screenshot-dir names another)";
  if (inside.empty() || !candidate.has_filename() || inside == ".") return error = outside, false;
  if (*inside.begin() == "..") return error = outside, false;
  // Each folder on the way must be a real folder: a link there could lead anywhere.
  fs::path folder = base;
  for (auto part = inside.begin(); std::next(part) != inside.end(); ++part) {
    folder /= *part;
    fs::file_status status = fs::symlink_status(folder, ec);
    if (fs::is_symlink(status)) return error = "its folder " + folder.string() + " is a symbolic link", false;
    if (!fs::is_directory(status)) return error = "its folder " + folder.string() + " does not exist", false;
  }
  out = candidate;
  return true;
}

}  // namespace grocer
