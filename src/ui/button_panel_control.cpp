/*
 * Switches tabs: OpenPanel records the requested tab, finds its entry in panelsVaribles, has
 * DisableAllBasePanel hide the other pages and refresh what is unlocked, then colours the
 * background and shows the page. Start takes the same path with the tab set in the scene. Unlocks
 * are read from PlayerPrefs at each opening, not cached.
 */
#include "ui/button_panel_control.h"

#include "core/saved_keys.h"
#include "platform/component_type.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace grocer {

bool ButtonPanelControl::ContentUnlocked(const std::string& contentName) {
  return PlayerPrefs::GetInt(SavedKeys::ContentUnlock(contentName), 0) == 1;
}

void ButtonPanelControl::Start() { OpenPanel(static_cast<int>(currentSelectPanel)); }

void ButtonPanelControl::OpenPanel(int targetPanel) {
  currentSelectPanel = static_cast<CurrentSelectPanel>(targetPanel);
  const PanelsVaribles* tab = nullptr;
  // The search runs to the end, so if two entries share an identifier the last one wins.
  for (const PanelsVaribles& t : panelsVaribles)
    if (t.currentSelectPanel == currentSelectPanel) tab = &t;
  if (!tab) {
    Log::Warning(transform().Path() + ": no tab " + std::to_string(targetPanel) + " in panelsVaribles");
    return;
  }
  DisableAllBasePanel(*tab);
  if (auto* background = GetComponent<Image>()) background->color = tab->panelColor;
  if (tab->selectedPanel) tab->selectedPanel->SetActive(true);
}

void ButtonPanelControl::DisableAllBasePanel(const PanelsVaribles& openTab) {
  for (const PanelsVaribles& tab : panelsVaribles) {
    // Pages are compared, not entries, so a page shared by two tabs stays visible when either is
    // opened.
    if (tab.selectedPanel && tab.selectedPanel.Get() != openTab.selectedPanel.Get()) tab.selectedPanel->SetActive(false);
    bool anyShown = false;
    for (const ContentSet& entry : tab.contentSets) {
      bool unlocked = ContentUnlocked(entry.playerPrefControl);
      if (entry.content) entry.content->gameObject().SetActive(unlocked);
      anyShown = anyShown || unlocked;
    }
    // A tab with no content sets keeps its button as it is; anyShown stays false for it and would
    // otherwise hide it.
    if (!tab.contentSets.empty() && tab.panelButtons) tab.panelButtons->gameObject().SetActive(anyShown);
  }
}

}  // namespace grocer

using grocer::ButtonPanelControl;
GROCER_COMPONENT(ButtonPanelControl, t) {
  t.Field("panelsVaribles", &ButtonPanelControl::panelsVaribles);
  t.Field("currentSelectPanel", &ButtonPanelControl::currentSelectPanel);
  t.Method("OpenPanel", &ButtonPanelControl::OpenPanel);
}
