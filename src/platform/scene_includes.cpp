#include "platform/scene_includes.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "platform/field_codec.h"
#include "platform/scene_file.h"

namespace grocer {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

class Expander {
 public:
  Expander(const std::string& rootFile, const std::string& sceneFolder) : root_(rootFile) {
    if (!sceneFolder.empty()) {
      folder_ = fs::weakly_canonical(fs::absolute(sceneFolder));
      // Seeding the stack with the root lets an include that points back at the root count as a
      // cycle.
      including_.push_back(fs::weakly_canonical(fs::absolute(rootFile)));
    }
    labels_.push_back(rootFile);
  }

  // Call once per Expander: the template table is moved into the result. "templates" is left out
  // when no file declared one.
  json ExpandRoot(json document) {
    const std::string& file = root_;
    json objects = json::array();
    ExpandFile(document, file, objects, 0);
    json result = {{"objects", std::move(objects)}};
    if (!templates_.empty()) result["templates"] = std::move(templates_);
    return result;
  }

 private:
  // A file's templates join the scene's; its objects are appended to `out`.
  void ExpandFile(json& document, const std::string& file, json& out, int depth) {
    if (!document.is_object()) throw SceneError(file + ": a scene file is an object with \"objects\" and \"templates\"");
    for (auto it = document.begin(); it != document.end(); ++it)
      if (it.key() != "objects" && it.key() != "templates" && it.key() != "note")
        throw SceneError(file + ": unknown key '" + it.key() + "'");
    if (auto it = document.find("note"); it != document.end() && !it->is_string())
      throw SceneError(file + ": \"note\" is a text for people, a string");
    // Templates go first, and their children may hold includes too, so this loop can already open
    // other files.
    if (auto it = document.find("templates"); it != document.end()) {
      if (!it->is_object()) throw SceneError(file + ": \"templates\" maps names to object descriptions");
      for (auto t = it->begin(); t != it->end(); ++t) AddTemplate(t.key(), std::move(t.value()), file);
    }
    if (auto it = document.find("objects"); it != document.end()) {
      if (!it->is_array()) throw SceneError(file + ": \"objects\" is a list of object descriptions");
      ExpandList(*it, file, file + ": objects", "", out, depth);
    }
  }

  void AddTemplate(const std::string& name, json desc, const std::string& file) {
    if (auto seen = templateFiles_.find(name); seen != templateFiles_.end())
      throw SceneError(file + ": template '" + name + "' is also declared in " + seen->second +
                       "; template names are shared by all the files of a scene");
    // Recorded before expansion, so a file included from inside this template cannot declare the
    // same name. It also means a file that declares templates can be expanded only once per scene.
    templateFiles_[name] = file;
    ExpandObject(desc, file, file + ": template '" + name + "'", name, 1);
    // The mark must come after ExpandObject, which rejects any description already carrying it.
    // Templates of the root stay unmarked, and the loader falls back to the root's name for them.
    if (file != root_ && desc.is_object()) desc[kSourceFileKey] = file;
    templates_[name] = std::move(desc);
  }

  // `list` holds object descriptions and includes; `where` names the list ("file: object 'A': children").
  void ExpandList(json& list, const std::string& file, const std::string& where, const std::string& parentPath,
                  json& out, int depth) {
    for (size_t i = 0; i < list.size(); ++i) {
      json& entry = list[i];
      const std::string place = where + "[" + std::to_string(i) + "]";
      if (entry.is_object() && entry.contains("include")) {
        Include(entry, file, place, out, depth);
        continue;
      }
      json desc = std::move(entry);
      CountObject(place);
      if (desc.is_object()) ExpandObject(desc, file, place, ChildPath(parentPath, desc), depth + 1);
      out.push_back(std::move(desc));
    }
  }

  // Expands the includes among the object's children, in place.
  void ExpandObject(json& desc, const std::string& file, const std::string& place, const std::string& path, int depth) {
    if (!desc.is_object()) return;  // the loader names the mistake
    if (desc.contains(kSourceFileKey))
      throw SceneError(place + ": the key '" + std::string(kSourceFileKey) + "' is kept for the loader");
    if (depth > kMaxObjectDepth)
      throw SceneError(place + ": objects nested more than " + std::to_string(kMaxObjectDepth) + " deep");
    auto children = desc.find("children");
    if (children == desc.end() || !children->is_array()) return;
    // Built in a separate array because one include entry may become no objects or many, so
    // positions in the old list do not carry over.
    json expanded = json::array();
    ExpandList(*children, file, file + ": object '" + path + "': children", path, expanded, depth);
    *children = std::move(expanded);
  }

  void Include(const json& entry, const std::string& file, const std::string& place, json& out, int depth) {
    for (auto it = entry.begin(); it != entry.end(); ++it)
      if (it.key() != "include" && it.key() != "note")
        throw SceneError(place + ": an include entry holds only \"include\" (and a \"note\"), not '" + it.key() + "'");
    const json& target = entry.at("include");
    if (!target.is_string() || target.get<std::string>().empty())
      throw SceneError(place + ": \"include\" is the path of a scene file, relative to this one");
    const std::string name = target.get<std::string>();
    const std::string at = place + ": include '" + name + "'";
    if (folder_.empty()) throw SceneError(at + ": a scene given as text cannot include files");
    if (fs::path(name).is_absolute())
      throw SceneError(at + ": an absolute path; write the path relative to this file");
    const fs::path included = (fs::path(file).parent_path() / name).lexically_normal();
    const fs::path real = fs::weakly_canonical(fs::absolute(included));
    const fs::path inside = real.lexically_relative(folder_);
    if (inside.empty() || *inside.begin() == "..")
      throw SceneError(at + ": leaves the scene folder " + folder_.string());
    if (std::find(including_.begin(), including_.end(), real) != including_.end())
      throw SceneError(at + ": includes itself through " + IncludeChain());
    struct stat info {};
    if (::stat(real.c_str(), &info) != 0) throw SceneError(at + ": no such file " + included.string());
    if (!S_ISREG(info.st_mode)) throw SceneError(at + ": " + included.string() + " is not a regular file");
    // A file included again is read and expanded once: its copies come from the first expansion,
    // and count against the limits up front, before anything is copied.
    if (auto done = expanded_.find(real); done != expanded_.end()) {
      const ExpandedFile& again = done->second;
      if (!again.firstTemplate.empty())
        throw SceneError(included.string() + ": template '" + again.firstTemplate + "' is also declared in " +
                         templateFiles_[again.firstTemplate] +
                         "; template names are shared by all the files of a scene");
      CountBytes(again.bytes, at);
      CountObjects(again.objectCount, at);
      for (const json& desc : again.objects) out.push_back(desc);
      return;
    }
    const size_t bytesBefore = totalBytes_, objectsBefore = objectCount_;
    CountBytes(static_cast<size_t>(info.st_size), at);

    json document;
    try {
      document = ReadSceneFile(included.string());
    } catch (const SceneError& e) {
      throw SceneError(std::string(e.what()) + " (included from " + place + ")");
    }
    std::string firstTemplate;
    if (auto t = document.find("templates"); t != document.end() && t->is_object() && !t->empty())
      firstTemplate = t->begin().key();
    including_.push_back(real);
    labels_.push_back(included.string());
    json objects = json::array();
    ExpandFile(document, included.string(), objects, depth);
    including_.pop_back();
    labels_.pop_back();
    for (json& desc : objects)
      if (desc.is_object() && !desc.contains(kSourceFileKey)) desc[kSourceFileKey] = included.string();
    for (const json& desc : objects) out.push_back(desc);
    expanded_[real] = {std::move(objects), totalBytes_ - bytesBefore, objectCount_ - objectsBefore, firstTemplate};
  }

  void CountBytes(size_t bytes, const std::string& at) {
    totalBytes_ += bytes;
    if (totalBytes_ > kMaxSceneTotalBytes)
      throw SceneError(at + ": the scene's files add up to more than " + std::to_string(kMaxSceneTotalBytes) +
                       " bytes (is one included many times over?)");
  }
  void CountObjects(size_t objects, const std::string& at) {
    objectCount_ += objects;
    if (objectCount_ > kMaxSceneObjects)
      throw SceneError(at + ": the scene holds more than " + std::to_string(kMaxSceneObjects) +
                       " objects, counting each file as often as it is included");
  }
  void CountObject(const std::string& place) { CountObjects(1, place); }

  // Follows the loader's naming, so both report the same path: under "Store", an entry with only
  // "template": "Shelf" becomes "Store/Shelf".
  static std::string ChildPath(const std::string& parentPath, const json& desc) {
    std::string name;
    if (auto it = desc.find("name"); it != desc.end() && it->is_string()) name = it->get<std::string>();
    else if (auto t = desc.find("template"); t != desc.end() && t->is_string()) name = t->get<std::string>();
    return parentPath.empty() ? name : parentPath + "/" + name;
  }

  std::string IncludeChain() const {
    std::string chain;
    for (const auto& label : labels_) chain += (chain.empty() ? "" : " -> ") + label;
    return chain;
  }

  std::string root_;
  fs::path folder_;
  std::vector<fs::path> including_;  ///< the files being expanded, outermost first (cycles)
  std::vector<std::string> labels_;  ///< the same, as named in messages
  json templates_ = json::object();
  std::map<std::string, std::string> templateFiles_;  ///< template name -> the file declaring it
  size_t totalBytes_ = 0;                             ///< bytes of the included files so far
  size_t objectCount_ = 0;                            ///< object descriptions so far, copies included
  // A file already expanded: its objects, and what they count (its includes' counts too).
  struct ExpandedFile {
    json objects;
    size_t bytes = 0;
    size_t objectCount = 0;
    std::string firstTemplate;  ///< a template it declares ("" for none): a second copy clashes
  };
  std::map<fs::path, ExpandedFile> expanded_;
};

}  // namespace

json ExpandIncludes(json document, const std::string& file, const std::string& sceneFolder) {
  return Expander(file, sceneFolder).ExpandRoot(std::move(document));
}

}  // namespace grocer
