// MoneyArea: a money pile beside a checkout (or a vending machine, a recycle bin). Payments drop
// notes onto its slots one by one; the player banks them by standing on the pile, one note per
// interval, each worth 4 before the profit and popularity bonuses. The pile's note count is saved.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/component.h"
#include "platform/template_ref.h"

namespace grocer {

class AudioSource;
class MoneyObject;

class MoneyArea : public Component {
 public:
  static constexpr int kNoteValue = 4;            ///< money units per note before bonuses
  static constexpr float kDropInterval = 0.05f;   ///< seconds between two notes of a payment
  static constexpr float kDropSeconds = 0.5f;     ///< flight of a note onto the pile
  static constexpr float kTakeSeconds = 0.25f;    ///< flight of a note into the player
  static constexpr float kClinkVolume = 0.2f;

  TemplateRef money;             ///< one money note
  Ref<Transform> moneysParent;   ///< its children, in sibling order, are the slots
  float currentTimer = 0;        ///< seconds since the player last took a note
  float maxTimer = 0.05f;        ///< seconds between two notes taken [Limit: >= 0]
  float soundVolume = 1;         ///< despite the name, the pitch offset: clinks play at soundVolume + 1
  int soundCount = 0;            ///< every second note clinks
  AudioClipRef jumpArea{"clink"};     ///< a note lands on the pile
  AudioClipRef jumpPlayer{"coin"};    ///< a note is taken by the player
  Ref<AudioSource> source;            ///< found on the pile at start
  Ref<Transform> motor;          ///< where the scooter's notes start
  float pitch = 1;               ///< the pile's clink pitch now
  int clinks = 0;                ///< clinks played (tests, the state dump)
  // Set by a station that owns the pile: banking a note is its payout (popup and amount) instead
  // of the checkout note's plain worth.
  std::function<void()> notePayout;

  // This session's notes (the money ledger): restored + paid = banked + on the pile + dropped +
  // still to land.
  struct NoteFlow {
    int restored = 0;  ///< on the pile when it started
    int paid = 0;      ///< asked for by payments
    int banked = 0;    ///< taken by the player and credited
    int dropped = 0;   ///< found the pile full and were lost
    int landing = 0;   ///< of a payment still dropping onto the pile
  };
  NoteFlow flow;

  void Start() override;
  void OnTriggerStay(Collider& other) override;

  // Drops `count` notes from `start` onto the pile; notes beyond its last free slot are lost.
  RoutineHandle SpawnObject(Transform& start, int count);
  void GetMoneyArea(Transform& startTransform, int count) { SpawnObject(startTransform, count); }
  void Motorcuycle(int count);

  std::vector<MoneyObject*> Slots() const;
  int FilledCount() const;
  // What the save keeps of the pile: the notes on it and those of a payment still dropping onto
  // it (as many as its slots take), so a quit mid-payment loses none of the sale.
  int SavedCount() const;
  // Slots a new note can land on now.
  int FreeSlots() const;
  // Slots left once the notes of payments under way have landed.
  int RoomForNotes() const;
  std::string SaveKey() const;

  void Describe(nlohmann::json& out) const override;

 private:
  Routine Drop(Ref<Transform> start, int count);
  void TakeNote(Transform& player);
  void Clink(const AudioClipRef& clip);
  void SaveCount();
};

}  // namespace grocer
