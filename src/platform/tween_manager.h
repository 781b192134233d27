// TweenManager: the one owner of every running tween. Tweens live in a pool of reused slots
// (a Tween handle is slot index + generation), so a busy store with thousands of notes, crates
// and markers in flight allocates nothing per frame. The frame advances all tweens once, right
// after the routines.
//
// Contents: TweenLink, TweenExtras and TweenData (one slot), TweenManager (pool, update, control).
#pragma once

#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "platform/engine_services.h"
#include "platform/object.h"
#include "platform/tween.h"

namespace grocer {

class Component;
class GameObject;
class Transform;

// What a slot animates. Value tweens keep their numbers in a vec4 (a float uses x, a vector
// x..z, a colour all four).
enum class TweenKind : uint8_t { Callback, Sequence, Value, Rotation, Jump, Shake, Path };
enum class TweenChannel : uint8_t { Custom, Position, LocalPosition, Rotation, LocalRotation, LocalScale };

// An object a tween belongs to or lives with. Dead once the object is freed or being destroyed.
struct TweenLink {
  enum class Owner : uint8_t { Other, GameObject, Component };
  const Object* key = nullptr;  ///< a transform's link keeps its game object
  LifeToken token;
  Owner owner = Owner::Other;  ///< what `key` is, so the check needs no cast

  void Set(const Object& object);
  bool IsSet() const { return key != nullptr; }
  bool Dead() const;
};

// One entry of a sequence's timeline: a child tween or a timed call.
struct SequenceEntry {
  double at = 0;  ///< seconds into one round of the sequence
  uint32_t child = Tween::kNone;
  std::function<void()> callback;
};

// One path point as the arc-length table keeps it.
struct PathSample {
  float length = 0;  ///< world units from the path's start
  uint32_t segment = 0;
  float u = 0;       ///< 0..1 along the segment
};

// What a tween needs only at its start, at its ends or for its kind: callbacks, shake and path
// points, a sequence's timeline. Kept apart from TweenData so the frame's walk stays small.
struct TweenExtras {
  glm::vec4 from{0};
  glm::vec4 end{0};  ///< the end value, or the offset of a relative tween
  TweenLink link;    ///< the object whose end kills the tween too (set when `linked`)
  uint32_t parent = Tween::kNone;
  glm::quat startRotation{1, 0, 0, 0}, endRotation{1, 0, 0, 0}, fromRotation{1, 0, 0, 0};
  bool eulerEnd = false;  ///< the rotation's end was given as Euler angles (kept in `end`)
  float jumpPower = 0;    ///< world units above the straight line
  int jumpCount = 1;
  float vibrato = 10;     ///< shakes per second
  float randomness = 90;  ///< degrees a shake may turn from straight back
  glm::vec3 strength{0};
  std::vector<glm::vec3> points;  ///< shake offsets, or path points (start first)
  std::vector<PathSample> samples;
  std::vector<SequenceEntry> entries;  ///< sorted by time
  double lastInsert = 0;               ///< where Join puts the next tween

  std::function<glm::vec4()> get;
  std::function<void(const glm::vec4&)> set;
  std::function<void()> call;  ///< a delayed call's body

  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
};

// One slot: what the frame looks at for every running tween, in a compact pool of its own.
// Fields the frame reads for every tween come first; what the frame needs only now and then
// lives in TweenExtras, so a slot spans few cache lines.
struct TweenData {
  uint32_t generation = 1;
  bool alive = false;
  bool sequenced = false;  ///< run by a sequence, not by the manager
  bool paused = false;
  bool complete = false;
  bool realTime = false;
  bool started = false;    ///< start values captured (the delay is over)
  bool rendered = false;   ///< drawn at least once since it started (or restarted)
  bool linked = false;     ///< `extra->link` is set
  bool updates = false;    ///< `extra->onUpdate` is set
  bool stepCalls = false;  ///< `extra->call` or `extra->onStepComplete` is set
  bool playheadRoundKnown = false;  ///< `playheadRound` is the round `playhead` is in
  TweenKind kind = TweenKind::Callback;
  TweenChannel channel = TweenChannel::Custom;
  uint8_t axisMask = 0;  ///< bit 0 = x, 1 = y, 2 = z; 0 = every axis
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  bool autoKill = true;
  bool relative = false;
  bool hasFrom = false;
  bool fadeOut = true;
  bool smoothPath = false;
  int loops = 1;             ///< -1 = endless
  float duration = 0;        ///< seconds of one round
  float delay = 0;           ///< seconds
  float overshoot = kDefaultBackOvershoot;
  int playheadRound = 0;     ///< valid while `playheadRoundKnown`
  int zeroLoopsDone = 0;     ///< rounds run by a tween of no duration
  int64_t createdFrame = 0;
  double elapsed = 0;        ///< seconds on its clock since created or restarted, delay included
  double playhead = 0;       ///< seconds played since the delay ended, all rounds
  Transform* transform = nullptr;  ///< valid while `target` lives
  TweenExtras* extra = nullptr;    ///< this slot's extras, for the life of the manager
  TweenLink target;

  glm::vec4 start{0}, change{0};
};

// Slots in fixed chunks: a slot never moves while callbacks add tweens (a vector would), and
// neighbouring slots sit next to each other in memory (a deque of large slots does not).
template <class T>
class SlotChunks {
 public:
  T& operator[](size_t index) { return chunks_[index / kChunk][index % kChunk]; }
  const T& operator[](size_t index) const { return chunks_[index / kChunk][index % kChunk]; }
  size_t size() const { return size_; }
  T& emplace_back() {
    if (size_ % kChunk == 0) chunks_.push_back(std::make_unique<T[]>(kChunk));
    return (*this)[size_++];
  }

 private:
  static constexpr size_t kChunk = 256;
  std::vector<std::unique_ptr<T[]>> chunks_;
  size_t size_ = 0;
};

class TweenManager : public EngineService {
 public:
  static TweenManager& Instance();

  // Advances every running tween by its clock's time (the frame calls this once).
  void Update(float gameSeconds, float realSeconds);
  // Drops every tween without a callback (engine reset).
  void Clear();
  void Reset() override { Clear(); }

  size_t ActiveCount() const;  ///< live tweens, nested ones included
  size_t SlotCount() const { return pool_.size(); }

  // Engine use: creating and reading slots.
  Tween Create(TweenKind kind);
  TweenData* Find(const Tween& tween);
  const TweenData* Find(const Tween& tween) const;
  TweenData& Data(uint32_t index) { return pool_[index]; }

  void Kill(const Tween& tween, bool complete);
  void Complete(const Tween& tween);
  void Restart(const Tween& tween);
  void AddToSequence(const Tween& sequence, const Tween& child, double at, bool prepend);
  void AddCallback(const Tween& sequence, double at, std::function<void()> callback);
  void ShiftSequence(const Tween& sequence, double seconds);

  // By target, over tweens not inside a sequence; `action` 0 kill, 1 kill completing,
  // 2 complete, 3 pause, 4 play. Returns how many tweens it touched.
  int ForTarget(const Object* target, int action);

  // Keeps slots from being reused while callbacks may still be running.
  struct Busy {
    explicit Busy(TweenManager& m) : manager(m) { ++manager.busy_; }
    ~Busy() {
      if (--manager.busy_ == 0) manager.Sweep();
    }
    TweenManager& manager;
  };

 private:
  friend class EngineServices;
  TweenManager() = default;
  bool Alive(uint32_t index, uint32_t generation) const {
    return pool_[index].alive && pool_[index].generation == generation;
  }
  static bool LinksDead(const TweenData& d) { return d.target.Dead() || (d.linked && d.extra->link.Dead()); }
  static double FullDuration(const TweenData& d);

  void Advance(uint32_t index, double seconds);
  void Start(uint32_t index, bool callbacks);
  void Capture(TweenData& d);
  bool SeekTo(uint32_t index, double time, bool callbacks);  // false once the tween died
  bool RenderRound(uint32_t index, int round, double fromPos, double toPos, bool callbacks, bool freshRound);
  bool RenderSequence(uint32_t index, double from, double to, bool callbacks, bool freshRound);
  void SeekChild(uint32_t child, double localTime, bool callbacks);
  void Apply(TweenData& d, int round, double pos);
  void ApplyEased(TweenData& d, float eased, int round);
  bool StepComplete(uint32_t index, bool callbacks);
  bool ReachEnd(uint32_t index, bool callbacks);
  void Finish(uint32_t index);
  void KillNow(uint32_t index, bool callbacks);
  void Sweep();
  void Recycle(TweenData& d);  // keeps the slot's extras and their storage

  glm::vec4 Read(const TweenData& d) const;
  void Write(TweenData& d, const glm::vec4& value);
  glm::quat ReadRotation(const TweenData& d) const;
  void WriteRotation(TweenData& d, const glm::quat& q);
  void BuildShake(TweenData& d);
  void BuildPath(TweenData& d);
  glm::vec3 PathPoint(const TweenData& d, float share) const;
  float NextRandom();

  SlotChunks<TweenData> pool_;
  SlotChunks<TweenExtras> extras_;  // by slot, like pool_
  std::vector<uint32_t> active_;  // slots the manager advances (sequence children drop out)
  std::vector<uint32_t> free_;
  std::vector<uint32_t> dead_;    // killed, waiting for the walk to end before reuse
  int busy_ = 0;
  bool sweepNeeded_ = false;
  uint32_t randomState_ = 0x9e3779b9u;
};

}  // namespace grocer
