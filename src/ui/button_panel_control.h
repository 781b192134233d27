// ButtonPanelControl: the tabs of the upgrade panel (player, staff, products). Opening a tab shows
// its page, colours the panel's background, and refreshes which entries the store has unlocked
// so far ("ContentUnlock" + the content's name is 1): a hired cashier brings its upgrades, and a
// tab whose entries are all still locked keeps its button hidden.
#pragma once

#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/component.h"
#include "platform/field_names.h"
#include "platform/ref.h"

namespace grocer {

class Button;

enum class CurrentSelectPanel { Player = 0, Workers = 1, Products = 2 };

// One entry of a tab that waits for a piece of the store.
struct ContentSet {
  std::string playerPrefControl;  ///< completes the key "ContentUnlock" + this (Cashier, Hauler, ...)
  Ref<Transform> content;         ///< the entry shown once that content is unlocked
};

// One tab of the upgrade panel.
struct PanelsVaribles {
  std::vector<ContentSet> contentSets;
  std::string name;                ///< for people reading the scene; nothing reads it
  Ref<Button> panelButtons;        ///< the tab's button
  Ref<GameObject> selectedPanel;   ///< the tab's page
  CurrentSelectPanel currentSelectPanel = CurrentSelectPanel::Player;
  Color panelColor = Color::White();  ///< the background while this tab is open
};

template <>
struct StructFields<ContentSet> {
  template <class B>
  static void Describe(B& t) {
    t.Field("playerPrefControl", &ContentSet::playerPrefControl);
    t.Field("content", &ContentSet::content);
  }
};

template <>
struct StructFields<PanelsVaribles> {
  template <class B>
  static void Describe(B& t) {
    t.Field("contentSets", &PanelsVaribles::contentSets);
    t.Field("name", &PanelsVaribles::name);
    t.Field("panelButtons", &PanelsVaribles::panelButtons);
    t.Field("selectedPanel", &PanelsVaribles::selectedPanel);
    t.Field("currentSelectPanel", &PanelsVaribles::currentSelectPanel);
    t.Field("panelColor", &PanelsVaribles::panelColor);
  }
};

class ButtonPanelControl : public Component {
 public:
  std::vector<PanelsVaribles> panelsVaribles;
  CurrentSelectPanel currentSelectPanel = CurrentSelectPanel::Player;  ///< the open tab; the scene's is opened first

  void Start() override;
  // Opens the tab with identifier `targetPanel` (a CurrentSelectPanel value).
  void OpenPanel(int targetPanel);
  void DisableAllBasePanel(const PanelsVaribles& openTab);
  static bool ContentUnlocked(const std::string& contentName);
};

}  // namespace grocer

GROCER_ENUM_NAMES(grocer::CurrentSelectPanel, "Player", "Workers", "Products");
