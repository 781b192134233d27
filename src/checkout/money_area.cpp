#include "checkout/money_area.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "checkout/money_object.h"
#include "core/economy_manager.h"
#include "core/saved_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/component_type.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/player_prefs.h"
#include "platform/scene_loader.h"
#include "platform/time.h"
#include "platform/transform_tweens.h"
#include "player/player_trigger.h"

namespace grocer {

std::vector<MoneyObject*> MoneyArea::Slots() const {
  std::vector<MoneyObject*> out;
  if (!moneysParent) return out;
  for (Transform* child : moneysParent->children())
    if (auto* slot = child->gameObject().GetComponent<MoneyObject>()) out.push_back(slot);
  return out;
}

int MoneyArea::FilledCount() const {
  int n = 0;
  for (MoneyObject* slot : Slots())
    if (slot->HasNote()) ++n;
  return n;
}

int MoneyArea::FreeSlots() const {
  int n = 0;
  for (MoneyObject* slot : Slots())
    if (slot->transform().childCount() == 0 && slot->isEmpty) ++n;
  return n;
}

int MoneyArea::RoomForNotes() const { return std::max(FreeSlots() - std::max(flow.landing, 0), 0); }

// Two piles with the same name in one stage would share this key.
std::string MoneyArea::SaveKey() const { return SavedKeys::MoneyPile(name(), SavedKeys::StageNameOf(gameObject())); }

// Notes still to land count as already there, capped by the slots. With 8 of 10 slots filled and 5
// notes coming, it gives 10.
int MoneyArea::SavedCount() const {
  return std::min(FilledCount() + std::max(flow.landing, 0), static_cast<int>(Slots().size()));
}

void MoneyArea::SaveCount() { PlayerPrefs::SetInt(SaveKey(), SavedCount()); }

void MoneyArea::Start() {
  source = GetComponent<AudioSource>();
  std::vector<MoneyObject*> slots = Slots();
  int saved = PlayerPrefs::GetInt(SaveKey(), 0);
  // With 30 slots, a saved count of 45 becomes 30 and a negative one becomes 0.
  if (saved < 0 || saved > static_cast<int>(slots.size())) {
    const int kept = std::clamp(saved, 0, static_cast<int>(slots.size()));
    Log::Warning(SaveKey() + ": the saved pile of " + std::to_string(saved) + " notes does not fit its " +
                 std::to_string(slots.size()) + " slots; keeping " + std::to_string(kept));
    saved = kept;
  }
  for (int i = 0; i < saved && i < static_cast<int>(slots.size()); ++i) {
    GameObject* note = Instantiate(money, &slots[static_cast<size_t>(i)]->transform());
    if (!note) break;
    note->transform().SetLocalPosition(glm::vec3(0));
    note->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    slots[static_cast<size_t>(i)]->isEmpty = false;
    ++flow.restored;
  }
}

void MoneyArea::Clink(const AudioClipRef& clip) {
  float p = 0;
  if (!ThrottleSound(soundCount, soundVolume, p)) return;
  pitch = p;
  // Counted even when the pile has no audio source.
  ++clinks;
  if (!source) return;
  source->pitch = pitch;
  source->PlayOneShot(clip, kClinkVolume);
}

// A count of zero or less books nothing, and its routine only resets the pitch.
RoutineHandle MoneyArea::SpawnObject(Transform& start, int count) {
  if (count > 0) {
    flow.paid += count;
    flow.landing += count;
    SaveCount();  // in the frame of the sale
  }
  return StartRoutine(Drop(Ref<Transform>(start), count));
}

void MoneyArea::Motorcuycle(int count) {
  if (motor) SpawnObject(*motor, count);
}

Routine MoneyArea::Drop(Ref<Transform> start, int count) {
  // Starts at the pile if the payer is already gone; one that vanishes midway leaves its last
  // position for the later notes.
  glm::vec3 from = start ? start->position() : transform().position();
  for (int i = 0; i < count; ++i) {
    // Every note of the payment is one of: on the pile, or dropped (no free slot, no note made).
    const int unplaced = count - i;
    // Searched again for each note, since the player may empty slots between two drops.
    MoneyObject* slot = nullptr;
    for (MoneyObject* s : Slots())
      if (s->transform().childCount() == 0 && s->isEmpty) {
        slot = s;
        break;
      }
    if (!slot) {  // the pile is full: the rest of the payment is lost
      // Paying 5 with 3 free slots and nobody taking notes: at i = 3 the unplaced 2 move from
      // landing to dropped, leaving landing at 0.
      flow.dropped += unplaced;
      flow.landing -= unplaced;
      SaveCount();
      break;
    }
    if (start) from = start->position();
    GameObject* note = Instantiate(money, &slot->transform());
    if (!note) {
      flow.dropped += unplaced;
      flow.landing -= unplaced;
      SaveCount();
      break;
    }
    // No wait separates this from marking the slot filled below, so the saved total neither misses
    // the note nor counts it twice.
    --flow.landing;
    note->transform().SetPosition(from + glm::vec3(0, 1, 0));
    Clink(jumpArea);
    Sequence flight = Tweens::CreateSequence();
    flight.Append(Tweens::LocalJump(note->transform(), glm::vec3(0), 0.5f, 1, kDropSeconds));
    flight.Join(Tweens::LocalRotate(note->transform(), glm::vec3(0), kDropSeconds));
    // TakeNote() completes tweens by slot, so the flight must be targeted at the slot and not at
    // the note.
    flight.SetTarget(slot->transform());
    slot->isEmpty = slot->transform().childCount() == 0;
    SaveCount();
    co_await Wait::Seconds(kDropInterval);
  }
  pitch = 1;
  if (source) source->pitch = 1;
}

void MoneyArea::OnTriggerStay(Collider& other) {
  PlayerTrigger* player = other.GetComponentInParent<PlayerTrigger>();
  if (!player) return;
  // Runs on while the pile is empty, so the first note after a long enough pause is taken without
  // delay.
  currentTimer += Time::deltaTime;
  if (FilledCount() == 0) {
    pitch = 1;
    if (source) source->pitch = 1;
    return;
  }
  if (currentTimer < maxTimer) return;
  TakeNote(player->transform());
}

void MoneyArea::TakeNote(Transform& player) {
  MoneyObject* slot = nullptr;
  for (MoneyObject* s : Slots())
    if (!s->isEmpty) slot = s;  // the highest filled slot
  if (!slot || slot->transform().childCount() == 0) return;
  Tweens::Complete(slot->transform());  // a note still landing lands at once
  Transform& note = *slot->transform().GetChild(0);
  note.SetPosition(slot->transform().position());
  note.SetParent(&player, true);
  Clink(jumpPlayer);
  Tweens::LocalJump(note, glm::vec3(0, 1, 0), 1, 1, kTakeSeconds).OnComplete([noteRef = Ref<Transform>(note)] {
    if (noteRef) {
      Tweens::Kill(*noteRef);
      Engine::Instance().scene().Destroy(noteRef->gameObject());
    }
  });
  // Reparenting the note has emptied the slot, so FilledCount() is already one lower when
  // SaveCount() runs below.
  slot->isEmpty = slot->transform().childCount() == 0;
  // The note is credited as it leaves the pile, not when its flight lands: the smaller count and
  // the larger balance are saved in the same frame, so a quit during the flight loses nothing.
  ++flow.banked;
  if (notePayout) notePayout();
  else if (EconomyManager* economy = EconomyManager::Instance()) economy->AddCurrency(kNoteValue);
  SaveCount();
  currentTimer = 0;
}

void MoneyArea::Describe(nlohmann::json& out) const { out["notes"] = FilledCount(); }

}  // namespace grocer

using grocer::MoneyArea;
GROCER_COMPONENT(MoneyArea, t) {
  t.OnTheFloor(grocer::FloorRole::Workplace);  // banked by walking over it
  t.WritesKeys([](const MoneyArea& pile) { return std::vector<std::string>{pile.SaveKey()}; });
  t.Field("money", &MoneyArea::money);
  t.Field("moneysParent", &MoneyArea::moneysParent);
  t.Field("maxTimer", &MoneyArea::maxTimer);
  t.Field("jumpArea", &MoneyArea::jumpArea);
  t.Field("jumpPlayer", &MoneyArea::jumpPlayer);
  t.Field("motor", &MoneyArea::motor);
}
