// BuyTrigger: a purchase zone on the store floor. Its floating label shows what it sells and how
// much money it still needs; the player pays into it by standing on it, and once nothing is owed
// it is bought: it runs its purchase action and remembers across restarts that it was bought.
// Free zones fill up while the player stands on them; rewarded-free ones then ask for an advert.
// Each kind of zone (shelf, checkout, new area, motorcycle) is a subclass with its own Buy.
#pragma once

#include <string>
#include <vector>

#include "core/shared_types.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/scene_event.h"
#include "platform/tween.h"
#include "platform/ui/image.h"

namespace grocer {

class Text;
class Collider;

// The label arithmetic of a zone.
// The share already paid, 0..1 (0 for a zone that costs nothing).
float ZoneFillAmount(int remaining, int wantedMoney);
// "FREE" on a free zone, else "$" and the compact amount still owed ("$1.5K").
std::string ZonePriceText(bool isFree, int remaining);
// What a saved amount owed stands for: 0..the price (a negative price counts as 0).
int SavedOwed(int saved, int wantedMoney);

// The purchase action every kind of zone implements.
class IBuyable {
 public:
  virtual ~IBuyable() = default;
  virtual void Buy() = 0;
};

class BuyTrigger : public Component, public IBuyable {
 public:
  static constexpr float kFakeFillSeconds = 1;     ///< a free zone fills (or drains) in one second
  static constexpr float kPulse = 0.1f;            ///< label scale change on enter and exit
  static constexpr float kPulseSeconds = 0.15f;
  static constexpr const char* kRewardPlacement = "Unlock-Shelve-Reward";

  Sprite adSprite;              ///< replaces the money icon on a rewarded-free zone
  bool lockArea = false;        ///< a locked new-area zone takes no payment
  std::string areaTypeName;     ///< the caption
  Ref<Transform> canvas;        ///< the floating label; pulses as the player steps on and off
  Ref<Text> TextName;           ///< caption label
  TriggerType triggerType = TriggerType::Shelves;
  Ref<Image> filledImage;       ///< 0 (nothing paid) .. 1 (paid)
  Ref<Image> moneyImage;        ///< money icon of the label
  Ref<GameObject> buyImage;     ///< the purchase marker; hidden once bought
  int wantedMoney = 0;          ///< the price, money units [Limit: >= 0]
  Ref<Text> wantedMoneyText;    ///< the amount still owed, or "FREE"
  Event<> buy;                  ///< the purchase: SetHaveArea, the kind's Buy, then later listeners
  bool free = false;            ///< bought by standing on it, without money
  bool rewardedFree = false;    ///< with free: the full fill shows a rewarded video first
  std::vector<Ref<GameObject>> haveAnotherArea;  ///< shown only once the zone is bought
  SceneEvent onBuy;             ///< raised right after buy
  Tween fakeTween;              ///< a free zone's running fill

  // The amount still owed, saved; a new zone starts at its full price.
  int CurrentMoney();
  void SetCurrentMoney(int value);
  // 1 once bought, saved.
  int Unlock() const;
  void SetUnlock(int value);
  bool Unlocked() const { return Unlock() == 1; }

  // Money units the player has paid in, saved; each step of a payment adds its units.
  int PaidMoney() const;
  void AcceptPayment(int units);
  // The player's payment reports the new amount owed each frame; at 0 the zone is bought.
  void TransferComplate(int comingMoneyValue);
  // A free zone's fill runs towards `target` (1 on enter, 0 on leave) over one second.
  void FakeTween(float target);
  void PauseFakeTween();
  // The purchase without payment.
  void UnlockArea();
  void OnEnter();
  void OnExit();
  void SetHaveArea();

  // The label as drawn now.
  float FillAmount() const { return fill_; }
  const std::string& PriceText() const { return priceText_; }
  const std::string& Caption() const { return areaTypeName; }

  void Awake() override;
  void Start() override;
  void Describe(nlohmann::json& out) const override;

  // The object the zone sells (a counter, a shelf, a stage), or null; with haveAnotherArea it
  // is what the zone opens, so it cannot be touched while the zone still takes money.
  virtual const GameObject* SoldObject() const { return nullptr; }
  std::vector<const GameObject*> OpenedObjects() const;

 protected:
  // What the kind sets up when the game starts, after the base part.
  virtual void StartKind() {}
  // Kinds whose Buy must run before SetHaveArea add it on waking.
  virtual bool BuysOnAwake() const { return false; }
  // The zone's own trigger volume.
  void SetTriggerVolume(bool enabled);
  void Purchase();

 private:
  std::string StageName() const;
  const std::string& BoughtKey() const;
  void ShowLabel(int remaining);
  void Pulse(float delta);
  int currentMoney = 0;
  float fill_ = 0;
  std::string priceText_;
  Tween pulseTween_;
  // Customers ask whether a zone is bought for every shelf they consider; the key is built once
  // per name, parent and kind (stores are not re-parented above a zone while open).
  mutable std::string boughtKey_;
  mutable std::string boughtKeyName_;
  mutable const Transform* boughtKeyParent_ = nullptr;
  mutable TriggerType boughtKeyType_ = TriggerType::Shelves;
};

}  // namespace grocer
