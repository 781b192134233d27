// Scene files: fields, references and templates load; mistakes are reported with the file, the
// object and the field, and leave nothing half-built behind.
#include "platform/scene_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/component_type.h"
#include "platform/scene_event.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"

namespace grocer {

// The order matters: the names registered further down are matched to these values by position.
enum class Fruitness { None, Apple, Pear };

// A plain struct and not a component, used as the element of a list field. Its `shelf` shows that
// references are also resolved inside list entries.
struct PriceRow {
  std::string product;
  float price = 0;
  Ref<GameObject> shelf;
};

template <>
struct StructFields<PriceRow> {
  // A template, so it works with whatever builder the loader passes in, as long as that has Field.
  // The strings are the keys of one entry in "prices".
  template <class B>
  static void Describe(B& t) {
    t.Field("product", &PriceRow::product);
    t.Field("price", &PriceRow::price);
    t.Field("shelf", &PriceRow::shelf);
  }
};

namespace {

// Gathers many kinds of field in one component so that a single scene can exercise them. The
// defaults are what a scene gets when it leaves a key out, as object B does.
class Stall : public Component {
 public:
  int count = 0;
  float speed = 1;
  bool open = false;
  std::string title;
  glm::vec3 offset{0};
  Color tint;
  Fruitness fruit = Fruitness::None;
  std::vector<float> costs;
  std::vector<PriceRow> prices;
  Ref<Transform> anchor;
  Ref<Stall> neighbour;
  TemplateRef prefab;
  SceneEvent onOpen;
  // Not registered as a field, so a scene cannot set it. Only a call to Add changes it, which
  // makes it proof that an event reached its target.
  int added = 0;
  void Add(int n) { added += n; }
  void Open() { open = true; }
};

// Saves its balance under "Ledger" + its account; an account without a name is a mistake.
class Ledger : public Component {
 public:
  // Left empty by default, so a Ledger placed without an account fails its own check.
  std::string account;
};

}  // namespace
}  // namespace grocer

// Listed in the order of the enumerators, so "Pear" gives the third value. A name that is not in
// the list, such as "Plum", is refused.
GROCER_ENUM_NAMES(grocer::Fruitness, "None", "Apple", "Pear");

using namespace grocer;

// Binds JSON keys to members. A key that is not listed here, such as the misspelt "cuont", is an
// error and not silently ignored.
GROCER_COMPONENT(Stall, t) {
  t.Field("count", &Stall::count);
  t.Field("speed", &Stall::speed);
  t.Field("open", &Stall::open);
  t.Field("title", &Stall::title);
  t.Field("offset", &Stall::offset);
  t.Field("tint", &Stall::tint);
  t.Field("fruit", &Stall::fruit);
  t.Field("costs", &Stall::costs);
  t.Field("prices", &Stall::prices);
  t.Field("anchor", &Stall::anchor);
  t.Field("neighbour", &Stall::neighbour);
  t.Field("prefab", &Stall::prefab);
  t.Field("onOpen", &Stall::onOpen);
  // Registered methods are the ones an event's "call" can name. Add takes an int, so its "arg" is
  // checked while loading: "four" is refused then and not when the event fires.
  t.Method("Add", &Stall::Add);
  t.Method("Open", &Stall::Open);
}

GROCER_COMPONENT(Ledger, t) {
  t.Field("account", &Ledger::account);
  // Names the saved keys this component will write, so that two components sharing one can be
  // refused. Account "x" gives "Ledgerx".
  t.WritesKeys([](const Ledger& l) { return std::vector<std::string>{"Ledger" + l.account}; });
  // An empty string means that all is well; other text becomes the error, prefixed with the object
  // and the component, as in "object 'A': Ledger: no account".
  t.CheckAfterLoad([](const Ledger& l) { return l.account.empty() ? std::string("no account") : std::string(); });
}

namespace grocer {
namespace {

using SceneFiles = testing::EngineTest;

TEST_F(SceneFiles, FieldsReferencesAndTemplatesLoad) {
  Load(R"({
    "templates": { "Crate": { "name": "Crate", "children": [ { "name": "Lid" } ],
                              "components": [ { "type": "Stall", "anchor": "~/Lid" } ] } },
    "objects": [
      { "name": "Market", "position": [1, 2, 3], "children": [
        { "name": "A", "components": [ { "type": "Stall", "count": 3, "speed": 2.5, "open": true,
            "title": "Fresh", "offset": [0, 1, 0], "tint": "#FF0000", "fruit": "Pear",
            "costs": [10, 20.5], "neighbour": "Market/B", "anchor": "./Hook", "prefab": "Crate",
            "prices": [ { "product": "Apple", "price": 1.5, "shelf": "Market/B" } ],
            "onOpen": [ { "target": "Market/B", "component": "Stall", "call": "Add", "arg": 4 },
                        { "target": "Market/B/Sign", "call": "SetActive", "arg": false } ] } ],
          "children": [ { "name": "Hook", "position": [0, 0, 1] } ] },
        { "name": "B", "components": [ { "type": "Stall" } ], "children": [ { "name": "Sign" } ] },
        { "name": "C", "template": "Crate", "position": [5, 0, 0] } ] } ] })");

  Stall& a = *Obj("Market/A").GetComponent<Stall>();
  Stall& b = *Obj("Market/B").GetComponent<Stall>();
  EXPECT_EQ(a.count, 3);
  EXPECT_FLOAT_EQ(a.speed, 2.5f);
  EXPECT_TRUE(a.open);
  EXPECT_EQ(a.title, "Fresh");
  // A colour written without alpha is fully opaque.
  EXPECT_EQ(a.tint, Color(1, 0, 0, 1));
  EXPECT_EQ(a.fruit, Fruitness::Pear);
  EXPECT_EQ(a.costs, (std::vector<float>{10, 20.5f}));
  // B comes after A in the file, so references cannot be settled while A is being read; they need
  // the whole tree.
  EXPECT_EQ(a.neighbour.Get(), &b);
  // "./" starts at the object that holds the component, while a path without it starts at the
  // scene's root.
  EXPECT_EQ(a.anchor.Get(), &Obj("Market/A/Hook").transform());
  ASSERT_EQ(a.prices.size(), 1u);
  EXPECT_EQ(a.prices[0].shelf.Get(), &Obj("Market/B"));
  // A has no offset of its own, so the hook is at Market's (1, 2, 3) plus (0, 0, 1).
  EXPECT_EQ(Obj("Market/A/Hook").transform().position(), glm::vec3(1, 2, 4));

  // A template entry: its own references point into the copy.
  Stall& c = *Obj("Market/C").GetComponent<Stall>();
  EXPECT_EQ(c.anchor.Get(), &Obj("Market/C/Lid").transform());
  // The position in the entry is relative to the parent, as for any child: (1, 2, 3) plus (5, 0,
  // 0).
  EXPECT_EQ(Obj("Market/C").transform().position(), glm::vec3(6, 2, 3));

  // Runs both listed calls. The first names a component and goes to B's Stall; the second names
  // none, so SetActive acts on the object itself.
  a.onOpen.Invoke();
  EXPECT_EQ(b.added, 4);
  EXPECT_FALSE(Obj("Market/B/Sign").activeSelf());

  GameObject* copy = Instantiate(a.prefab);
  ASSERT_NE(copy, nullptr);
  // "~/" stands for the root of the copy, so a copy made at run time points to its own Lid and not
  // to the one under Market/C.
  EXPECT_EQ(copy->GetComponent<Stall>()->anchor.Get(), &copy->transform().Find("Lid")->gameObject().transform());
}

// `what` is free text with spaces, which GoogleTest does not accept in a test name, so
// NameFromWhat supplies the name for each case.
struct BadScene {
  const char* what;
  const char* json;
  std::vector<std::string> messageHas;
};

// How the case shows beside its name in the test list and in a failure.
void PrintTo(const BadScene& c, std::ostream* os) { *os << c.what; }

class BrokenSceneFiles : public testing::EngineTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(BrokenSceneFiles, AreRefusedWithFileObjectAndField) {
  const BadScene& bad = GetParam();
  try {
    Load(bad.json);
    // Reached only if Load returns normally. It ends the test without throwing, so it never lands
    // in the handler.
    FAIL() << bad.what << ": loaded without complaint";
  } catch (const SceneError& e) {
    std::string message = e.what();
    // Messages must stay on one line even when they wrap another problem.
    EXPECT_EQ(message.find('\n'), std::string::npos) << "one line";
    for (const auto& part : bad.messageHas) EXPECT_NE(message.find(part), std::string::npos) << message;
  }
  // Several cases go wrong only when references are resolved, after objects have been built, so
  // this checks that the loader takes them away again.
  EXPECT_TRUE(scene().roots().empty()) << "nothing half-built stays";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSceneFiles,
    ::testing::Values(
        BadScene{"wrong field name",
                 R"({"objects":[{"name":"Shop","children":[{"name":"A","components":[{"type":"Stall","cuont":1}]}]}]})",
                 {"test.json", "Shop/A", "cuont", "unknown field of Stall"}},
        BadScene{"dangling reference",
                 R"({"objects":[{"name":"A","components":[{"type":"Stall","neighbour":"Nowhere/B"}]}]})",
                 {"test.json", "'A'", "neighbour", "Nowhere/B"}},
        BadScene{"reference to an object without the component",
                 R"({"objects":[{"name":"A","components":[{"type":"Stall","neighbour":"B"}]},{"name":"B"}]})",
                 {"'A'", "neighbour", "has no Stall"}},
        BadScene{"wrong value type",
                 R"({"objects":[{"name":"A","components":[{"type":"Stall","count":"three"}]}]})",
                 {"'A'", "count", "whole number"}},
        BadScene{"unknown enum value",
                 R"({"objects":[{"name":"A","components":[{"type":"Stall","fruit":"Plum"}]}]})",
                 {"fruit", "Plum"}},
        BadScene{"unknown component", R"({"objects":[{"name":"A","components":[{"type":"Stal"}]}]})", {"'A'", "Stal"}},
        BadScene{"unknown template",
                 R"({"objects":[{"name":"A","components":[{"type":"Stall","prefab":"Box"}]}]})",
                 {"prefab", "Box"}},
        BadScene{
            "bad call",
            R"({"objects":[{"name":"A","components":[{"type":"Stall","onOpen":[{"target":"A","component":"Stall","call":"Close"}]}]}]})",
            {"onOpen[0]", "Close"}},
        BadScene{
            "call argument of the wrong type",
            R"({"objects":[{"name":"A","components":[{"type":"Stall","onOpen":[{"target":"A","component":"Stall","call":"Add","arg":"four"}]}]}]})",
            {"onOpen[0].arg", "whole number"}},
        BadScene{"mistake inside a template",
                 R"({"templates":{"T":{"name":"T","components":[{"type":"Stall","speed":"fast"}]}},"objects":[]})",
                 {"speed", "template 'T'"}},
        BadScene{"template holding a copy of itself",
                 R"({"templates":{"Crate":{"name":"Crate","children":[{"template":"Crate"}]}},"objects":[]})",
                 {"test.json", "Crate", "contains a copy of itself"}},
        BadScene{"templates holding copies of each other",
                 R"({"templates":{"Crate":{"name":"Crate","children":[{"template":"Lid"}]},
                                  "Lid":{"name":"Lid","children":[{"template":"Crate"}]}},
                     "objects":[{"name":"Shop","children":[{"template":"Lid"}]}]})",
                 {"test.json", "Shop/Lid", "contains a copy of itself"}},
        BadScene{"unknown object key", R"({"objects":[{"name":"A","postion":[0,0,0]}]})", {"'A'", "postion"}},
        BadScene{"grid without a count",
                 R"({"objects":[{"name":"Floor","children":[{"grid":{"name":"Tile"},"cell":{}}]}]})",
                 {"test.json", "Floor/(grid)", "grid.name", "count"}},
        BadScene{
            "grid of too many cells",
            R"({"objects":[{"name":"Floor","children":[{"grid":{"name":"Tile","count":[1000,1000,1000]},"cell":{}}]}]})",
            {"Floor/(grid)", "grid.count", "at most 10000"}},
        BadScene{
            "grid counting an axis twice",
            R"({"objects":[{"name":"Floor","children":[{"grid":{"name":"T","count":[2,1,2],"fastest":"xxz"},"cell":{}}]}]})",
            {"grid.fastest", "'xxz'"}},
        BadScene{
            "grid cell naming itself",
            R"({"objects":[{"name":"Floor","children":[{"grid":{"name":"T","count":[2,1,2]},"cell":{"name":"X"}}]}]})",
            {"cell", "takes its name and position from the grid"}},
        BadScene{
            "grid with both a cell and cells",
            R"({"objects":[{"name":"Floor","children":[{"grid":{"name":"T","count":[2,1,2]},"cell":{},"cells":[{}]}]}]})",
            {"either \"cell\" or \"cells\""}},
        BadScene{
            "mistake inside a grid's cell",
            R"({"objects":[{"name":"Floor","children":[{"grid":{"name":"T","count":[2,1,1]},"cell":{"components":[{"type":"Stall","count":"two"}]}}]}]})",
            {"Floor/T0", "count", "whole number"}}),
    grocer::testing::NameFromWhat());

TEST_F(SceneFiles, AGridStandsForItsCellsInCountingOrderAsAChequerboard) {
  Load(R"({"objects":[{"name":"Floor","children":[
    {"name":"Slab"},
    {"grid":{"name":"Tile","count":[2,1,3],"step":[1.5,0,0.5],"fastest":"zxy"},"position":[-1,0.25,2],
     "cells":[{"tag":"Light"},{"tag":"Dark"}]},
    {"name":"Edge"}]}]})");
  const Transform& floor = Obj("Floor").transform();
  ASSERT_EQ(floor.childCount(), 8);
  EXPECT_EQ(floor.GetChild(0)->gameObject().name, "Slab");
  EXPECT_EQ(floor.GetChild(7)->gameObject().name, "Edge") << "the cells stand where the grid entry stands";
  struct Cell {
    const char* name;
    glm::vec3 at;
    const char* tag;
  };
  const Cell expected[] = {{"Tile0", {-1, 0.25f, 2}, "Light"},      {"Tile1", {-1, 0.25f, 2.5f}, "Dark"},
                           {"Tile2", {-1, 0.25f, 3}, "Light"},      {"Tile3", {0.5f, 0.25f, 2}, "Dark"},
                           {"Tile4", {0.5f, 0.25f, 2.5f}, "Light"}, {"Tile5", {0.5f, 0.25f, 3}, "Dark"}};
  for (int i = 0; i < 6; ++i) {
    const GameObject& cell = floor.GetChild(i + 1)->gameObject();
    EXPECT_EQ(cell.name, expected[i].name);
    EXPECT_EQ(cell.transform().localPosition(), expected[i].at) << cell.name;
    EXPECT_EQ(cell.tag, expected[i].tag) << cell.name;
  }
}

TEST_F(SceneFiles, BrokenJsonNamesTheLine) {
  try {
    // The doubled comma makes the text invalid JSON, and the parser's complaint has to arrive as a
    // SceneError that names the source.
    Load("{\n\"objects\": [\n{\"name\": \"A\",,}\n]}");
    FAIL();
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("test.json"), std::string::npos);
  }
  try {
    // A file that cannot be opened is reported through the same exception type, so callers need
    // only one handler.
    SceneLoader::LoadFile(scene(), "/nonexistent/store.json");
    FAIL();
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/store.json"), std::string::npos);
  }
}

TEST_F(SceneFiles, KeysOfTemplatesCountWhereTheirCopiesArePlaced) {
  // Declared twice over but never placed: no key is written, nothing to refuse.
  Load(R"({"templates": {"Till": {"name": "Till", "components": [{"type": "Ledger", "account": "Till"}]}},
           "objects": [{"name": "Shop", "children": [{"template": "Till", "name": "Till1",
                                                      "components": [{"type": "Ledger", "account": "Till1"}]},
                                                     {"name": "Bank", "components": [{"type": "Ledger", "account": "Till"}]}]}]})");
  // Till1 replaces the template's account, so the keys written are "LedgerTill1" and, from Bank,
  // "LedgerTill". If the template itself were counted, or the replaced account were, "LedgerTill"
  // would appear twice and the load would be refused.
  EXPECT_NE(scene().Find("Shop/Till1"), nullptr);
  EXPECT_NE(scene().Find("Shop/Bank"), nullptr);
}

// Numbers, nesting and sizes that a fuzzer (or a damaged file) brings.
struct HostileScene {
  // Used unchanged as the test's name, so it may hold only letters and digits. `json` is a
  // std::string because some cases build their text in code.
  const char* name;
  std::string json;
  std::vector<std::string> messageHas;
};
void PrintTo(const HostileScene& c, std::ostream* os) { *os << c.name; }

// Repeats `open`, then puts `inner`, then repeats `close` as often: Nested("[", "]", 3) gives
// "[[[]]]". Both pieces must match for the result to be balanced, so that depth is the only thing
// wrong with it.
std::string Nested(const std::string& open, const std::string& close, int levels, const std::string& inner = "") {
  std::string text;
  for (int i = 0; i < levels; ++i) text += open;
  text += inner;
  for (int i = 0; i < levels; ++i) text += close;
  return text;
}

// Builds templates T0, T1 and so on, each holding a copy of the next. The last one has no
// children, so the chain ends and it is the depth limit that refuses it, not the check for a
// template containing itself. Only T0 is placed; TemplateChain(2) gives T0 holding T1.
std::string TemplateChain(int length) {
  std::string templates;
  for (int i = 0; i < length; ++i)
    templates += (i ? "," : "") + std::string("\"T") + std::to_string(i) + "\": {\"name\": \"T\"" +
                 (i + 1 < length ? ", \"children\": [{\"template\": \"T" + std::to_string(i + 1) + "\"}]" : "") + "}";
  return R"({"templates": {)" + templates + R"(}, "objects": [{"template": "T0"}]})";
}

// Each template holds two copies of the next: 2^length objects from a file of a few hundred bytes.
std::string DoublingTemplates(int length) {
  std::string templates;
  for (int i = 0; i < length; ++i) {
    const std::string next = "{\"template\": \"T" + std::to_string(i + 1) + "\"}";
    templates += (i ? "," : "") + std::string("\"T") + std::to_string(i) + "\": {\"name\": \"T\"" +
                 (i + 1 < length ? ", \"children\": [" + next + ", " + next + "]" : "") + "}";
  }
  return R"({"templates": {)" + templates + R"(}, "objects": [{"template": "T0"}]})";
}

std::string SideBySide(int objects) {
  std::string list;
  for (int i = 0; i < objects; ++i) list += i ? R"(,{"name":"A"})" : R"({"name":"A"})";
  return R"({"objects": [)" + list + "]}";
}

// `grids` grids of 10000 cells each under one floor.
std::string FullGrids(int grids) {
  std::string list;
  for (int i = 0; i < grids; ++i)
    list += std::string(i ? "," : "") + R"({"grid":{"name":"T)" + std::to_string(i) +
            R"(","count":[100,1,100],"step":[1,0,1]},"cell":{}})";
  return R"({"objects":[{"name":"Floor","children":[)" + list + "]}]}";
}

// A walkable floor `size` units square under a navigation surface.
std::string WalkableFloor(const std::string& size, const std::string& surfaceFields = "") {
  return R"({"objects":[{"name":"Store","children":[{"name":"Floor","components":[
             {"type":"BoxCollider","size":[)" +
         size + ",1," + size + R"(],"navigation":"Walkable"},
             {"type":"NavMeshSurface")" +
         surfaceFields + "}]}]}]}";
}

class HostileSceneFiles : public testing::EngineTest, public ::testing::WithParamInterface<HostileScene> {};

TEST_P(HostileSceneFiles, AreRefusedWithANamedProblem) {
  const HostileScene& bad = GetParam();
  try {
    Load(bad.json);
    // Returning at all would mean that a number was wrapped or a limit ignored. With the deep
    // cases the aim is an error and not an exhausted call stack.
    FAIL() << "loaded without complaint";
  } catch (const SceneError& e) {
    const std::string message = e.what();
    EXPECT_EQ(message.find('\n'), std::string::npos) << "one line";
    for (const auto& part : bad.messageHas) EXPECT_NE(message.find(part), std::string::npos) << message;
  }
  EXPECT_TRUE(scene().roots().empty()) << "nothing half-built stays";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileSceneFiles,
    ::testing::Values(
        HostileScene{"IntPastItsRange",
                     R"({"objects":[{"name":"A","components":[{"type":"Stall","count":4294967306}]}]})",
                     {"test.json", "'A'", "count", "4294967306", "out of range"}},
        HostileScene{"IntBelowItsRange",
                     R"({"objects":[{"name":"A","components":[{"type":"Stall","count":-2147483649}]}]})",
                     {"count", "-2147483649", "out of range"}},
        HostileScene{"LayerPastItsRange",
                     R"({"objects":[{"name":"A","layer":18446744073709551615}]})",
                     {"'A'", "layer", "out of range"}},
        HostileScene{"EnumNumberPastItsNames",
                     R"({"objects":[{"name":"A","components":[{"type":"Stall","fruit":4294967297}]}]})",
                     {"fruit", "out of range"}},
        HostileScene{"PositionPastAFloat",
                     R"({"objects":[{"name":"A","position":[1e39,0,0]}]})",
                     {"'A'", "position", "out of range"}},
        HostileScene{"FloatFieldPastAFloat",
                     R"({"objects":[{"name":"A","components":[{"type":"Stall","speed":-1e39}]}]})",
                     {"speed", "out of range"}},
        HostileScene{"ScalePastAFloat", R"({"objects":[{"name":"A","scale":1e39}]})", {"scale", "out of range"}},
        HostileScene{"ListEntryPastAFloat",
                     R"({"objects":[{"name":"A","components":[{"type":"Stall","costs":[1, 2e300]}]}]})",
                     {"costs[1]", "out of range"}},
        HostileScene{
            "PositionsAddingUpToInfinity",
            R"({"objects":[{"name":"A","position":[3e38,0,0],"children":[{"name":"B","position":[3e38,0,0]}]}]})",
            {"'A/B'", "not a finite number"}},
        HostileScene{"NumberPastADouble",
                     "{\"objects\":[\n{\"name\":\"A\",\"position\":[1e400,0,0]}]}",
                     {"test.json", "line 2", "byte", "not valid JSON", "1e400"}},
        HostileScene{
            "ArraysTenThousandDeep",
            R"({"objects":[{"name":"A","components":[{"type":"Stall","costs":)" + Nested("[", "]", 10000) + "}]}]}",
            {"test.json", "byte", "nested deeper than"}},
        HostileScene{"ChildrenTenThousandDeep",
                     R"({"objects":[)" + Nested(R"({"name":"A","children":[)", "]}", 10000) + "]}",
                     {"test.json", "nested deeper than"}},
        HostileScene{"TemplatesCopiedInsideEachOtherSixtyDeep", TemplateChain(60), {"nested more than"}},
        HostileScene{"TemplatesEachHoldingTwoCopiesOfTheNextTwentySixDeep",
                     DoublingTemplates(26),
                     {"test.json: object 'T/T/T", "more than 100000 objects", "template copies"}},
        HostileScene{"AHundredThousandAndOneObjects",
                     SideBySide(100001),
                     {"test.json: objects[100000]", "holds more than 100000 objects"}},
        HostileScene{"GridsAddingUpToMoreThanAHundredThousandCells",
                     FullGrids(11),
                     {"test.json: object 'Floor/T", "more than 100000 objects", "grid cells"}},
        HostileScene{"WalkableAreaOfAHundredThousandUnitsSquare",
                     WalkableFloor("100000"),
                     {"test.json: object 'Store/Floor': NavMeshSurface", "walkable area is too large to bake",
                      "100001 x 100001 units"}},
        HostileScene{"WalkableAreaOfTinyCells",
                     WalkableFloor("100", R"(,"cellSize":0.01)"),
                     {"'Store/Floor': NavMeshSurface", "too large to bake"}},
        HostileScene{"NavigationAgentOfAMillionCells",
                     WalkableFloor("10", R"(,"agentRadius":1e5)"),
                     {"'Store/Floor': NavMeshSurface", "the agent", "make the cells larger"}},
        HostileScene{"NavigationSurfaceCarvingABillionObstacles",
                     WalkableFloor("10", R"(,"maxObstacles":1000000000)"),
                     {"'Store/Floor': NavMeshSurface", "maxObstacles 1000000000"}},
        HostileScene{
            "TwoComponentsWritingOneSavedKey",
            R"({"objects":[{"name":"Shop","children":[{"name":"A","components":[{"type":"Ledger","account":"x"}]},
                                                              {"name":"B","components":[{"type":"Ledger","account":"x"}]}]}]})",
            {"'Shop/A' (Ledger)", "'Shop/B' (Ledger)", "saved key 'Ledgerx'"}},
        HostileScene{"TwoPlacedTemplateCopiesWritingOneSavedKey",
                     R"({"templates":{"Till":{"name":"Till","components":[{"type":"Ledger","account":"Till"}]}},
                         "objects":[{"name":"Shop","children":[{"template":"Till","name":"Till1"},{"template":"Till","name":"Till2"}]}]})",
                     {"'Shop/Till1'", "'Shop/Till2'", "saved key 'LedgerTill'"}},
        HostileScene{"ComponentFailingItsOwnCheck",
                     R"({"objects":[{"name":"A","components":[{"type":"Ledger"}]}]})",
                     {"test.json: object 'A': Ledger: no account"}},
        HostileScene{"TemplateFailingAComponentCheck",
                     R"({"templates":{"T":{"name":"T","components":[{"type":"Ledger"}]}},"objects":[]})",
                     {"no account", "template 'T'"}}),
    [](const ::testing::TestParamInfo<HostileScene>& info) { return std::string(info.param.name); });

TEST_F(SceneFiles, ABoolWrittenAsAHugeNumberIsTrueNotWrappedToFalse) {
  // 4294967296 is 2^32, whose low 32 bits are all zero, so narrowing it to an int before comparing
  // with zero would give false.
  Load(R"({"objects":[{"name":"A","components":[{"type":"Stall","open":4294967296}]}]})");
  EXPECT_TRUE(Obj("A").GetComponent<Stall>()->open);
}

TEST_F(SceneFiles, FilesThatAreNotScenesOrTooLargeAreRefusedBeforeReading) {
  // The leading :: picks GoogleTest's TempDir function; plain `testing` would mean
  // grocer::testing, which has a TempDir type of its own.
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "grocer-hostile-files";
  std::filesystem::create_directories(folder);
  const std::string big = (folder / "big.json").string();
  // 9u << 20 is 9437184 characters, nine mebibytes. The text around them is a valid scene with a
  // note, so size is the only reason to refuse it.
  std::ofstream(big) << R"({"objects": [], "note": ")" << std::string(9u << 20, 'x') << "\"}";
  // /dev/zero never ends, so reading it to the end would hang the test; it has to be turned away
  // by its kind, as the folder is.
  for (const std::string& path : {std::string("/dev/zero"), folder.string(), big}) {
    try {
      SceneLoader::LoadFile(scene(), path);
      FAIL() << path << " loaded";
    } catch (const SceneError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(path), std::string::npos) << message;
      // Either reason will do, since the loop mixes the two: the device and the folder are not
      // regular files, while big.json is one but too large.
      EXPECT_TRUE(message.find("not a regular file") != std::string::npos || message.find("larger than") != std::string::npos)
          << message;
    }
  }
  // FAIL inside the loop returns early and skips this. A later run copes with the leftovers,
  // because create_directories accepts an existing folder and opening the stream truncates the old
  // file.
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace grocer
