// A scene split into files: includes bring in objects and templates in place, notes are ignored,
// and a broken include, a cycle, an escape from the scene folder or a mistake inside an included
// file is refused with the file and the place a person has to open.
#include "platform/scene_includes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/component_type.h"
#include "platform/scene_loader.h"
#include "support/app_runner.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// Holds a plain number and a reference, enough to show that values in an included file load and
// that a reference can reach an object from another file.
class Booth : public Component {
 public:
  int stock = 0;
  Ref<GameObject> neighbour;
};

}  // namespace
}  // namespace grocer

using namespace grocer;

// The strings are the keys that scene files use, and error messages quote them, as in "field
// 'stock'" when the text "many" is given for a number.
GROCER_COMPONENT(Booth, t) {
  t.Field("stock", &Booth::stock);
  t.Field("neighbour", &Booth::neighbour);
}

namespace grocer {
namespace {

using Files = std::map<std::string, std::string>;

class SceneIncludes : public testing::EngineTest {
 protected:
  // Writes the files (paths relative to the scene folder) and loads `root` from them.
  void LoadFiles(const Files& files, const std::string& root = "root.json") {
    for (const auto& [name, text] : files) {
      // The scene folder is a subfolder of the temporary one, so a case can place a file such as
      // "../secret.json" outside the scene folder and still inside the test's own area.
      std::filesystem::path path = folder_.path() / "scenes" / name;
      std::filesystem::create_directories(path.parent_path());
      // The stream is a temporary, so the file is flushed and closed at the end of this statement,
      // before LoadFile reads it.
      std::ofstream(path) << text;
    }
    SceneLoader::LoadFile(scene(), (folder_.path() / "scenes" / root).string());
  }
  // Lists the direct children in order, separated by spaces, so one comparison checks the names,
  // the count and the order together.
  std::string Names(const std::string& path) {
    std::string names;
    for (Transform* child : Obj(path).transform().children()) names += (names.empty() ? "" : " ") + child->gameObject().name;
    return names;
  }
  testing::TempDir folder_{"includes"};
};

TEST_F(SceneIncludes, IncludedObjectsTakeThePlaceOfTheEntryAndTemplatesJoinTheScene) {
  LoadFiles({
      {"root.json", R"({"note": "the root", "objects": [
          {"include": "parts/templates.json", "note": "first, though order does not matter for templates"},
          {"name": "Store", "children": [
            {"name": "Door"}, {"include": "parts/stage.json"}, {"name": "Back"}]}]})"},
      {"parts/templates.json", R"({"templates": {"Crate": {"name": "Crate", "children": [{"name": "Lid"}]}}})"},
      // A nested include resolves next to the file that names it.
      {"parts/stage.json", R"({"objects": [
          {"name": "Stage0", "note": "tuned so the first till pays for itself",
           "components": [{"type": "Booth", "stock": 3, "note": "three: one per customer at start",
                           "neighbour": "Store/Back"}],
           "children": [{"template": "Crate"}, {"include": "stage/till.json"}]},
          {"name": "Stage1"}]})"},
      {"parts/stage/till.json", R"({"objects": [{"name": "Till"}]})"},
  });
  // The one include entry became two siblings between Door and Back, in the order the file lists
  // them and with no wrapper object around them.
  EXPECT_EQ(Names("Store"), "Door Stage0 Stage1 Back");
  // The included file may use Crate although it is declared in a different file.
  EXPECT_EQ(Names("Store/Stage0"), "Crate Till");
  EXPECT_NE(scene().Find("Store/Stage0/Crate/Lid"), nullptr);
  Booth* booth = Obj("Store/Stage0").GetComponent<Booth>();
  ASSERT_NE(booth, nullptr);
  EXPECT_EQ(booth->stock, 3);
  // The path is written in the included file but starts at the scene's root, and it points to an
  // object that the root file lists after the include.
  EXPECT_EQ(booth->neighbour.Get(), &Obj("Store/Back"));
  ASSERT_NE(scene().GetTemplate("Crate"), nullptr);
  // A template remembers the file that declared it, not the root file that included it.
  EXPECT_NE(scene().GetTemplate("Crate")->file.find("templates.json"), std::string::npos);
}

TEST_F(SceneIncludes, AFileIncludedTwiceGivesTwoCopies) {
  LoadFiles({{"root.json", R"({"objects": [{"name": "A", "children": [{"include": "shelf.json"}]},
                                           {"name": "B", "children": [{"include": "shelf.json"}]}]})"},
             {"shelf.json", R"({"objects": [{"name": "Shelf"}]})"}});
  // Using the same file in two places is not a cycle; only a file that includes itself, directly
  // or through others, is refused.
  EXPECT_NE(scene().Find("A/Shelf"), nullptr);
  EXPECT_NE(scene().Find("B/Shelf"), nullptr);
}

// `name` becomes part of the test's name, so it must be unique and made of letters and digits.
// Every entry of `messageHas` must appear in the error, in whatever order.
struct BadInclude {
  const char* name;
  Files files;
  std::vector<std::string> messageHas;
};
// GoogleTest finds this by argument lookup and shows the name instead of dumping the whole struct.
void PrintTo(const BadInclude& c, std::ostream* os) { *os << c.name; }

// Takes LoadFiles from the fixture and the case from the parameter interface. The leading :: is
// needed because plain `testing` means grocer::testing in here.
class BrokenIncludes : public SceneIncludes, public ::testing::WithParamInterface<BadInclude> {};

TEST_P(BrokenIncludes, AreRefusedNamingTheFileAndThePlace) {
  const BadInclude& bad = GetParam();
  try {
    LoadFiles(bad.files);
    // FAIL returns from the test without throwing, so the handler below sees only the loader's own
    // error. An exception of another type is not caught and fails the test too.
    FAIL() << "loaded without complaint";
  } catch (const SceneError& e) {
    const std::string message = e.what();
    EXPECT_EQ(message.find('\n'), std::string::npos) << "one line";
    for (const auto& part : bad.messageHas) EXPECT_NE(message.find(part), std::string::npos) << message;
  }
  // Some cases fail only after good objects have been read, for example Store and Door before a
  // missing stage.json, and those must be gone as well.
  EXPECT_TRUE(scene().roots().empty()) << "nothing half-built stays";
}

// d0.json holds one object that includes d1.json twice, and so on down to d<depth>.json: a few
// hundred bytes that would expand to 2^depth objects.
Files IncludeDiamond(int depth) {
  Files files{{"root.json", R"({"objects": [{"include": "d0.json"}]})"}};
  for (int i = 0; i < depth; ++i) {
    const std::string next = R"({"include": "d)" + std::to_string(i + 1) + R"(.json"})";
    files["d" + std::to_string(i) + ".json"] =
        R"({"objects": [{"name": "D", "children": [)" + next + ", " + next + "]}]}";
  }
  files["d" + std::to_string(depth) + ".json"] = R"({"objects": [{"name": "Leaf"}]})";
  return files;
}

// The include is the second child, so errors about it say children[1], counted from zero.
const char* kStoreWithStage = R"({"objects": [{"name": "Store", "children": [{"name": "Door"}, {"include": "stage.json"}]}]})";

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenIncludes,
    ::testing::Values(
        BadInclude{"MissingFile",
                   {{"root.json", kStoreWithStage}},
                   {"root.json: object 'Store': children[1]: include 'stage.json'", "no such file"}},
        BadInclude{"AbsolutePath",
                   {{"root.json", R"({"objects": [{"include": "/etc/passwd"}]})"}},
                   {"root.json: objects[0]: include '/etc/passwd'", "absolute"}},
        BadInclude{
            "DotDotOutOfTheSceneFolder",
            {{"root.json", R"({"objects": [{"include": "parts/../../secret.json"}]})"}, {"../secret.json", "{}"}},
            {"root.json: objects[0]", "leaves the scene folder"}},
        BadInclude{"NestedFileClimbingOut",
                   {{"root.json", R"({"objects": [{"include": "parts/a.json"}]})"},
                    {"parts/a.json", R"({"objects": [{"include": "../../b.json"}]})"}},
                   {"parts/a.json: objects[0]: include '../../b.json'", "leaves the scene folder"}},
        BadInclude{"FileIncludingItself",
                   {{"root.json", R"({"objects": [{"include": "root.json"}]})"}},
                   {"root.json: objects[0]", "includes itself"}},
        BadInclude{"TwoFilesIncludingEachOther",
                   {{"root.json", R"({"objects": [{"include": "a.json"}]})"},
                    {"a.json", R"({"objects": [{"name": "A", "children": [{"include": "b.json"}]}]})"},
                    {"b.json", R"({"objects": [{"include": "a.json"}]})"}},
                   {"b.json: objects[0]: include 'a.json'", "includes itself", "a.json -> "}},
        BadInclude{"TemplateNameInTwoFiles",
                   {{"root.json", R"({"templates": {"Crate": {"name": "Crate"}}, "objects": [{"include": "a.json"}]})"},
                    {"a.json", R"({"templates": {"Crate": {"name": "Crate"}}})"}},
                   {"a.json", "template 'Crate'", "root.json"}},
        BadInclude{"MistakeInsideTheIncludedFile",
                   {{"root.json", kStoreWithStage},
                    {"stage.json",
                     R"({"objects": [{"name": "Stage0", "components": [{"type": "Booth", "stock": "many"}]}]})"}},
                   {"stage.json: object 'Store/Stage0': field 'stock'", "whole number"}},
        BadInclude{"BrokenJsonInTheIncludedFile",
                   {{"root.json", kStoreWithStage}, {"stage.json", "{\"objects\": [\n{\"name\": }]}"}},
                   {"stage.json: line 2", "not valid JSON", "included from", "root.json: object 'Store': children[1]"}},
        BadInclude{"ADiamondOfFilesEachIncludingTheNextTwice",
                   IncludeDiamond(29),
                   {"d", ".json: object 'D': children[", "include 'd", "holds more than 100000 objects",
                    "as often as it is included"}},
        BadInclude{"AFileWithTemplatesIncludedTwice",
                   {{"root.json", R"({"objects": [{"include": "a.json"}, {"include": "a.json"}]})"},
                    {"a.json", R"({"templates": {"Crate": {"name": "Crate"}}, "objects": [{"name": "A"}]})"}},
                   {"a.json: template 'Crate' is also declared in", "shared by all the files"}},
        BadInclude{
            "IncludeNotAPath", {{"root.json", R"({"objects": [{"include": 3}]})"}}, {"root.json: objects[0]", "path"}},
        BadInclude{"IncludeWithObjectKeys",
                   {{"root.json", R"({"objects": [{"include": "a.json", "name": "A"}]})"}},
                   {"root.json: objects[0]", "'name'"}},
        BadInclude{"IncludedFileNotAScene",
                   {{"root.json", R"({"objects": [{"include": "a.json"}]})"}, {"a.json", R"({"object": []})"}},
                   {"a.json", "unknown key 'object'"}},
        BadInclude{"FolderNamedAsAFile",
                   {{"root.json", R"({"objects": [{"include": "parts"}]})"}, {"parts/x.json", "{}"}},
                   {"root.json: objects[0]", "not a regular file"}},
        BadInclude{"NoteThatIsNotText",
                   {{"root.json", R"({"objects": [{"name": "A", "note": 5}]})"}},
                   {"root.json: object 'A': field 'note'", "string"}},
        BadInclude{"NoteOnAComponentThatIsNotText",
                   {{"root.json", R"({"objects": [{"name": "A", "components": [{"type": "Booth", "note": [1]}]}]})"}},
                   {"root.json: object 'A': field 'note'", "string"}},
        BadInclude{"TheLoadersOwnKey",
                   {{"root.json", R"({"objects": [{"name": "A", "@file": "x.json"}]})"}},
                   {"root.json: objects[0]", "'@file'"}}),
    [](const ::testing::TestParamInfo<BadInclude>& info) { return std::string(info.param.name); });

TEST_F(SceneIncludes, ASceneGivenAsTextCannotInclude) {
  try {
    // Text has no folder that an include could be resolved against. The refusal still names the
    // entry, under the name test.json that the text is loaded as.
    Load(R"({"objects": [{"include": "game/hud.json"}]})");
    FAIL();
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("test.json: objects[0]: include 'game/hud.json'"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace grocer
