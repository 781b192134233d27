#include "platform/scene_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/field_codec.h"

namespace grocer {

namespace {

// "line L (byte B)" for people and for tools.
std::string PlaceInText(const std::string& text, size_t byte) {
  byte = std::min(byte, text.size());
  size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<long>(byte), '\n'));
  return "line " + std::to_string(line) + " (byte " + std::to_string(byte) + ")";
}

// Finds the first place nested deeper than the limit, without recursing: the parser and every
// later walk of the document are then known to stay shallow.
void CheckNesting(const std::string& text, const std::string& fileLabel) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') {
      if (++depth > kMaxSceneNesting)
        throw SceneError(fileLabel + ": " + PlaceInText(text, i) + ": nested deeper than " +
                         std::to_string(kMaxSceneNesting) + " levels; flatten the objects or split the file");
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
}

// The library's document builder, with the position of a failure kept instead of lost: an
// out-of-range number (1e400) is otherwise reported without its place.
class PlacedDomBuilder : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
 public:
  explicit PlacedDomBuilder(nlohmann::json& out) : json_sax_dom_parser(out, false) {}
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
    failedAt = position;
    problem = ex.what();
    return false;
  }
  std::size_t failedAt = 0;  ///< bytes read when the parser gave up (just past the culprit)
  std::string problem;
};

}  // namespace

nlohmann::json ParseSceneText(const std::string& text, const std::string& fileLabel) {
  if (text.size() > kMaxSceneFileBytes)
    throw SceneError(fileLabel + ": " + std::to_string(text.size()) + " bytes is more than a scene file may hold (" +
                     std::to_string(kMaxSceneFileBytes) + ")");
  CheckNesting(text, fileLabel);
  nlohmann::json document;
  PlacedDomBuilder builder(document);
  bool parsed = false;
  try {
    parsed = nlohmann::json::sax_parse(text, &builder);
  } catch (const nlohmann::json::exception& e) {
    builder.problem = e.what();
  }
  if (!parsed || !builder.problem.empty())
    throw SceneError(fileLabel + ": " + PlaceInText(text, builder.failedAt > 0 ? builder.failedAt - 1 : 0) +
                     ": not valid JSON (" + builder.problem + ")");
  return document;
}

nlohmann::json ReadSceneFile(const std::string& path, size_t* bytes) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) throw SceneError(path + ": cannot open the scene file (no such file)");
  if (!S_ISREG(info.st_mode)) throw SceneError(path + ": is not a regular file; a scene is a .json file");
  if (static_cast<unsigned long long>(info.st_size) > kMaxSceneFileBytes)
    throw SceneError(path + ": larger than a scene file may be (" + std::to_string(kMaxSceneFileBytes) + " bytes)");
  std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!in) throw SceneError(path + ": cannot open the scene file");
  // Read one byte past the limit, so a file that grew since stat is still caught.
  std::string text;
  char chunk[65536];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, in.get())) > 0;) {
    text.append(chunk, got);
    if (text.size() > kMaxSceneFileBytes)
      throw SceneError(path + ": larger than a scene file may be (" + std::to_string(kMaxSceneFileBytes) + " bytes)");
  }
  if (std::ferror(in.get())) throw SceneError(path + ": cannot read the scene file");
  if (bytes) *bytes = text.size();
  return ParseSceneText(text, path);
}

}  // namespace grocer
