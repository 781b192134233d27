// The upgrade panel's tabs: opening one shows its page and colour; entries and tab buttons wait
// for the store to unlock their content, and follow it the next time a tab opens.
#include "ui/button_panel_control.h"

#include <gtest/gtest.h>

#include "core/saved_keys.h"
#include "platform/game_object.h"
#include "platform/ui/image.h"
#include "support/engine_fixture.h"
#include "ui/look_at_cam.h"

namespace grocer {
namespace {

// Loads a HUD panel with two tabs and follows which tab buttons, pages and entries are active
// while a saved key and calls to OpenPanel change. Writing the key alone changes nothing on
// screen; the next OpenPanel call re-reads it, so the test checks both sides of that order. A
// separate table test needs no scene and checks the rotation that FacingRotation computes from two
// points.
constexpr const char* kTabsScene = R"({"objects":[
  {"name":"HUD","components":[{"type":"Canvas"}],"children":[
    {"name":"Panel","components":[{"type":"RectTransform"},{"type":"Image"},
      {"type":"ButtonPanelControl","currentSelectPanel":"Player","panelsVaribles":[
        {"name":"Player","currentSelectPanel":"Player","panelButtons":"HUD/Panel/PlayerTab","selectedPanel":"HUD/Panel/PlayerPage","panelColor":"#FF0000"},
        {"name":"Staff","currentSelectPanel":"Workers","panelButtons":"HUD/Panel/StaffTab","selectedPanel":"HUD/Panel/StaffPage","panelColor":"#00FF00",
         "contentSets":[{"playerPrefControl":"Cashier","content":"HUD/Panel/StaffPage/CashierSpeed"}]}]}],
     "children":[
      {"name":"PlayerTab","components":[{"type":"RectTransform"},{"type":"Button"}]},
      {"name":"StaffTab","components":[{"type":"RectTransform"},{"type":"Button"}]},
      {"name":"PlayerPage"},
      {"name":"StaffPage","children":[{"name":"CashierSpeed"}]}]}]}]})";

class Tabs : public testing::EngineTest {
 protected:
  void Open() {
    Load(kTabsScene);
    Step();
  }
  ButtonPanelControl& tabs() { return *Obj("HUD/Panel").GetComponent<ButtonPanelControl>(); }
  // Reads the object's own active flag, not its parents', so an entry on a hidden page can still
  // count as shown; the page has to be checked as well.
  bool Shown(const std::string& path) { return Obj("HUD/Panel/" + path).activeSelf(); }
};

TEST_F(Tabs, TheStaffTabWaitsForAHiredCashierAndATabOpenedAgain) {
  Open();
  EXPECT_TRUE(Shown("PlayerPage"));
  EXPECT_FALSE(Shown("StaffPage"));
  EXPECT_FALSE(Shown("StaffTab")) << "nothing to show on it yet";
  EXPECT_TRUE(Shown("PlayerTab")) << "a tab without entries keeps its button";
  EXPECT_EQ(Obj("HUD/Panel").GetComponent<Image>()->color, Color(1, 0, 0, 1));
  PlayerPrefs::SetInt(SavedKeys::ContentUnlockCashier, 1);
  EXPECT_FALSE(Shown("StaffTab")) << "tabs refresh when one opens";
  // Player is already the open tab, yet opening it again must still refresh the other tabs'
  // buttons.
  tabs().OpenPanel(static_cast<int>(CurrentSelectPanel::Player));
  EXPECT_TRUE(Shown("StaffTab"));
  // The id comes from the scene's "currentSelectPanel" value, Workers, and not from the tab's
  // name, Staff.
  tabs().OpenPanel(static_cast<int>(CurrentSelectPanel::Workers));
  EXPECT_TRUE(Shown("StaffPage"));
  EXPECT_TRUE(Shown("StaffPage/CashierSpeed"));
  EXPECT_FALSE(Shown("PlayerPage"));
  EXPECT_EQ(Obj("HUD/Panel").GetComponent<Image>()->color, Color(0, 1, 0, 1));
}

// The third case looks straight down, where a rotation built from a world up axis has no sideways
// direction. The fourth puts both points in one place, where there is no direction at all and
// plain +Z is expected.
TEST(FacingRotationTable, TurnsALabelsFrontAwayFromTheCamera) {
  struct Case {
    glm::vec3 camera, label;
  } cases[] = {{{0, 10, -10}, {0, 0, 0}}, {{5, 2, 0}, {0, 2, 0}}, {{0, 10, 0}, {0, 0, 0}}, {{1, 1, 1}, {1, 1, 1}}};
  for (const Case& c : cases) {
    glm::quat q = FacingRotation(c.camera, c.label);
    glm::vec3 forward = q * glm::vec3(0, 0, 1);
    // Normalizing a zero vector would give NaN, hence the separate branch. For the first case the
    // result is (0,-10,10) / 14.14, about (0,-0.71,0.71).
    glm::vec3 want = c.label == c.camera ? glm::vec3(0, 0, 1) : glm::normalize(c.label - c.camera);
    EXPECT_NEAR(glm::length(forward - want), 0, 1e-4) << c.camera.x << "," << c.camera.y << "," << c.camera.z;
    EXPECT_NEAR(glm::length(q), 1, 1e-4);
  }
}

}  // namespace
}  // namespace grocer
