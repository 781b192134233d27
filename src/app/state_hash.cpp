/*
 * Reduces the game state to four independent 64-bit hashes and names the ones that differ.
 * HashState gives the clock, the saved values and the objects a fresh Hasher each and takes the
 * random source's own digest, so a change in one part does not spread to the others. Values go in
 * by a fixed order, which must stay the same between recording and replay.
 */
#include "app/state_hash.h"

#include <bit>
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/time.h"
#include "platform/ui/text.h"

namespace grocer {

namespace {

// FNV-1a over 64 bits: cheap, and any changed byte changes the result.
class Hasher {
 public:
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) value_ = (value_ ^ p[i]) * 0x100000001B3ull;
  }
  void Text(std::string_view text) {
    // The length goes first so that neighbouring texts cannot run together: "ab" then "c" differs
    // from "a" then "bc".
    Whole(text.size());
    Bytes(text.data(), text.size());
  }
  // Hashes the bytes as they lie in memory, so results compare only between machines of the same
  // byte order.
  void Whole(uint64_t n) { Bytes(&n, sizeof n); }
  // By bits, so a replay must match to the last bit; every NaN is the same NaN.
  void Number(float f) { Whole(std::isnan(f) ? 0x7FC00000u : std::bit_cast<uint32_t>(f)); }
  void Number(double d) { Whole(std::isnan(d) ? 0x7FF8000000000000ull : std::bit_cast<uint64_t>(d)); }
  template <typename Vec>
  void Vector(const Vec& v) {
    for (int i = 0; i < Vec::length(); ++i) Number(v[i]);
  }
  uint64_t value() const { return value_; }

 private:
  uint64_t value_ = 0xCBF29CE484222325ull;
};

void HashObject(const GameObject& object, Hasher& h) {
  h.Text(object.name);
  // An object switched on under a hidden parent gives 1, and one that is really shown gives 3.
  h.Whole((object.activeSelf() ? 1u : 0u) | (object.activeInHierarchy() ? 2u : 0u));
  const Transform& t = object.transform();
  h.Vector(t.localPosition());
  h.Vector(t.localRotation());
  h.Vector(t.localScale());
  if (const Text* text = object.GetComponent<Text>()) h.Text(text->text);
  // The child count marks where a branch ends, so moving an object to another parent shows even if
  // the visiting order stays the same.
  h.Whole(t.children().size());
  for (const Transform* child : t.children()) HashObject(child->gameObject(), h);
}

}  // namespace

StateHash HashState() {
  StateHash hash;
  Hasher clock;
  clock.Whole(static_cast<uint64_t>(Time::frameCount));
  clock.Number(Time::time);
  clock.Number(Time::unscaledTime);
  clock.Number(Time::timeScale);
  hash.clock = clock.value();
  hash.random = Random::StateDigest();
  Hasher save;
  for (const auto& [key, value] : PlayerPrefs::All()) {
    save.Text(key);
    // Without the type, an int 0 and a float 0 would hash alike, as both feed eight zero bytes.
    save.Whole(static_cast<uint64_t>(value.type));
    if (value.type == PrefValue::Type::Int) save.Whole(static_cast<uint64_t>(static_cast<int64_t>(value.i)));
    else save.Number(value.f);
  }
  hash.save = save.value();
  Hasher objects;
  const std::vector<GameObject*>& roots = Engine::Instance().scene().roots();
  objects.Whole(roots.size());
  for (const GameObject* root : roots) HashObject(*root, objects);
  hash.objects = objects.value();
  return hash;
}

std::string DescribeDifference(const StateHash& recorded, const StateHash& replayed) {
  std::vector<std::string> parts;
  if (recorded.clock != replayed.clock) parts.push_back("the clock");
  if (recorded.random != replayed.random) parts.push_back("the random source");
  if (recorded.save != replayed.save) parts.push_back("the saved values");
  if (recorded.objects != replayed.objects) parts.push_back("the scene's objects");
  std::string text;
  // Joins three parts as "a, b and c" and two as "a and b".
  for (size_t i = 0; i < parts.size(); ++i) text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
  return text.empty() ? "nothing" : text;
}

}  // namespace grocer
