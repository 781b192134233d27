#include "expansion/buy_trigger.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "ads/ads_manager.h"
#include "core/format_currency.h"
#include "core/saved_keys.h"
#include "platform/component_type.h"
#include "platform/haptics.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/player_prefs.h"
#include "platform/transform_tweens.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace grocer {

float ZoneFillAmount(int remaining, int wantedMoney) {
  if (wantedMoney == 0 || remaining >= wantedMoney) return 0;
  // In doubles: the difference of two ints (a damaged save, a scene's extreme price) can pass int.
  const double paid = static_cast<double>(remaining) - static_cast<double>(wantedMoney);
  // For a positive price both operands are negative, so the quotient is the paid share: a price of
  // 200 with 50 owed gives -150 / -200 = 0.75. The clamp holds it at 1 if the amount owed is below
  // zero.
  return static_cast<float>(std::clamp(paid / -static_cast<double>(wantedMoney), 0.0, 1.0));
}

// With a price of 300, a saved 500 becomes 300 and a saved -20 becomes 0. The max keeps the upper
// bound from falling below the lower one, which std::clamp does not allow.
int SavedOwed(int saved, int wantedMoney) { return std::clamp(saved, 0, std::max(wantedMoney, 0)); }

std::string ZonePriceText(bool isFree, int remaining) { return isFree ? "FREE" : "$" + FormatCurrency(remaining); }

std::string BuyTrigger::StageName() const { return SavedKeys::StageNameOf(gameObject()); }

int BuyTrigger::CurrentMoney() {
  std::string key = SavedKeys::ZoneWantedMoney(triggerType, StageName(), name());
  // Seeds the key once; from then on the zone goes by the saved debt, capped at the price.
  if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetInt(key, wantedMoney);
  const int saved = PlayerPrefs::GetInt(key);
  const int owed = SavedOwed(saved, wantedMoney);
  if (owed != saved) {
    // Written back, so a damaged value is reported once.
    Log::Warning(key + ": the saved amount owed " + std::to_string(saved) + " is outside 0.." +
                 std::to_string(std::max(wantedMoney, 0)) + "; using " + std::to_string(owed));
    PlayerPrefs::SetInt(key, owed);
  }
  return owed;
}

void BuyTrigger::SetCurrentMoney(int value) {
  currentMoney = value;
  ShowLabel(value);
  PlayerPrefs::SetInt(SavedKeys::ZoneWantedMoney(triggerType, StageName(), name()), value);
}

int BuyTrigger::PaidMoney() const {
  return PlayerPrefs::GetInt(SavedKeys::ZonePaidMoney(triggerType, StageName(), name()));
}

void BuyTrigger::AcceptPayment(int units) {
  // Zero or negative units are ignored, so this call cannot lower the paid total. The amount owed
  // is a separate key and is not touched here.
  if (units <= 0) return;
  PlayerPrefs::SetInt(SavedKeys::ZonePaidMoney(triggerType, StageName(), name()), PaidMoney() + units);
}

const std::string& BuyTrigger::BoughtKey() const {
  const Transform* parent = transform().parent();
  if (boughtKey_.empty() || boughtKeyName_ != name() || boughtKeyParent_ != parent || boughtKeyType_ != triggerType) {
    boughtKey_ = SavedKeys::ZoneBought(name(), StageName(), triggerType);
    boughtKeyName_ = name();
    boughtKeyParent_ = parent;
    boughtKeyType_ = triggerType;
  }
  return boughtKey_;
}

int BuyTrigger::Unlock() const { return PlayerPrefs::GetInt(BoughtKey()); }

void BuyTrigger::SetUnlock(int value) { PlayerPrefs::SetInt(BoughtKey(), value); }

void BuyTrigger::ShowLabel(int remaining) {
  priceText_ = ZonePriceText(free, remaining);
  fill_ = ZoneFillAmount(remaining, wantedMoney);
  if (wantedMoneyText) wantedMoneyText->SetText(priceText_);
  if (filledImage) filledImage->SetFillAmount(fill_);
}

void BuyTrigger::Awake() {
  if (StageName().empty())
    Log::Error("Purchase zone '" + gameObject().transform().Path() +
               "' is not inside a StoreStage: its saved keys lack the stage name; move it under a stage");
  if (rewardedFree && moneyImage) {
    moneyImage->sprite = adSprite;
    moneyImage->transform().SetEulerAngles(glm::vec3(90, 0, 0));
    // A quarter larger than the coin it replaces: the sign's units are its own, so a fixed size
    // of 1.25 would shrink the video icon to a dot.
    if (auto* rect = moneyImage->GetComponent<RectTransform>()) rect->sizeDelta *= 1.25f;
  }
  if (BuysOnAwake()) buy.Add([this] { Buy(); });
}

void BuyTrigger::Start() {
  bool bought = Unlocked();
  for (auto& area : haveAnotherArea)
    if (area) area->SetActive(bought);
  buy.Add(this, &BuyTrigger::SetHaveArea);
  SetCurrentMoney(CurrentMoney());
  if (TextName) TextName->SetText(areaTypeName);
  if (!BuysOnAwake()) buy.Add([this] { Buy(); });
  // Runs last, so a subclass can override the areas, label and fill set above.
  StartKind();
}

void BuyTrigger::TransferComplate(int comingMoneyValue) {
  // A payment can still report after the zone was bought; without this check the purchase would
  // run again.
  if (Unlock() == 1) return;
  SetCurrentMoney(comingMoneyValue);
  // Read back through CurrentMoney, so a payment that overshoots below zero counts as 0 owed and
  // still buys.
  if (CurrentMoney() <= 0) Purchase();
}

void BuyTrigger::UnlockArea() {
  // A reward that arrives after the zone was bought otherwise buys it twice.
  if (Unlocked()) return;
  Purchase();
}

void BuyTrigger::Purchase() {
  Haptics::Play(HapticPulse::Soft);
  buy.Invoke();
  onBuy.Invoke();
  if (buyImage) buyImage->SetActive(false);
}

void BuyTrigger::SetHaveArea() {
  for (auto& area : haveAnotherArea)
    if (area) area->SetActive(true);
}

void BuyTrigger::PauseFakeTween() {
  if (fakeTween) fakeTween.Pause();
}

void BuyTrigger::FakeTween(float target) {
  Sequence s = Tweens::CreateSequence();
  // The fill starts from wherever it stands and takes the full second whatever the distance: a
  // drain from 0.4 lasts as long as one from 1.
  s.Append(Tweens::To([this] { return fill_; },
                      [this](float v) {
                        fill_ = v;
                        if (filledImage) filledImage->SetFillAmount(v);
                      },
                      target, kFakeFillSeconds));
  s.SetTarget(*this);
  s.OnComplete([this, target] {
    // A drain to 0 also completes and must not buy.
    if (target != 1) return;
    if (!rewardedFree) {
      UnlockArea();
      return;
    }
    AdsManager* ads = AdsManager::Instance();
    // Without a video the fill stays full until the player steps off.
    if (!ads || !ads->IsRewardedAvailable() || !ads->ShowRewarded(kRewardPlacement)) return;
    // The reward may arrive long after this callback has returned, so the handler holds a Ref and
    // checks it instead of keeping a bare this.
    ads->OnRewardedReward = [zone = Ref<BuyTrigger>(this)] {
      if (zone) zone->UnlockArea();
    };
  });
  fakeTween = s;
}

void BuyTrigger::Pulse(float delta) {
  if (!canvas) return;
  pulseTween_.Kill();
  pulseTween_ = Tweens::Scale(*canvas, canvas->localScale() + glm::vec3(delta), kPulseSeconds);
}

void BuyTrigger::OnEnter() { Pulse(+kPulse); }
void BuyTrigger::OnExit() { Pulse(-kPulse); }

void BuyTrigger::SetTriggerVolume(bool enabled) {
  for (Collider* c : gameObject().GetComponents<Collider>())
    if (c->isTrigger()) c->SetEnabled(enabled);
}

void BuyTrigger::Describe(nlohmann::json& out) const {
  out["zone"] = {{"caption", areaTypeName}, {"price", priceText_}, {"fill", fill_}};
}

std::vector<const GameObject*> BuyTrigger::OpenedObjects() const {
  std::vector<const GameObject*> opened;
  for (const Ref<GameObject>& shown : haveAnotherArea)
    if (shown) opened.push_back(shown.Get());
  if (const GameObject* sold = SoldObject()) opened.push_back(sold);
  return opened;
}

}  // namespace grocer

using grocer::BuyTrigger;
GROCER_COMPONENT(BuyTrigger, t) {
  t.WritesKeys([](const BuyTrigger& zone) {
    const std::string stage = grocer::SavedKeys::StageNameOf(zone.gameObject());
    return std::vector<std::string>{grocer::SavedKeys::ZoneWantedMoney(zone.triggerType, stage, zone.name()),
                                    grocer::SavedKeys::ZoneBought(zone.name(), stage, zone.triggerType),
                                    grocer::SavedKeys::ZonePaidMoney(zone.triggerType, stage, zone.name())};
  });
  t.Field("adSprite", &BuyTrigger::adSprite);
  t.Field("lockArea", &BuyTrigger::lockArea);
  t.Field("areaTypeName", &BuyTrigger::areaTypeName);
  t.Field("canvas", &BuyTrigger::canvas);
  t.Field("TextName", &BuyTrigger::TextName);
  t.Field("triggerType", &BuyTrigger::triggerType);
  t.Field("filledImage", &BuyTrigger::filledImage);
  t.Field("moneyImage", &BuyTrigger::moneyImage);
  t.Field("buyImage", &BuyTrigger::buyImage);
  t.Field("wantedMoney", &BuyTrigger::wantedMoney);
  t.Field("wantedMoneyText", &BuyTrigger::wantedMoneyText);
  t.Field("free", &BuyTrigger::free);
  t.Field("rewardedFree", &BuyTrigger::rewardedFree);
  t.Field("haveAnotherArea", &BuyTrigger::haveAnotherArea);
  t.Field("onBuy", &BuyTrigger::onBuy);
  t.Method("UnlockArea", &BuyTrigger::UnlockArea);
  t.Method("SetHaveArea", &BuyTrigger::SetHaveArea);
  t.OnTheFloor(grocer::FloorRole::Acts);  // standing on it pays
  t.Opens([](const BuyTrigger& zone) { return zone.OpenedObjects(); });
}
