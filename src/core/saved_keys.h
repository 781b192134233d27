// SavedKeys: every key of the saved progress, in one place. Fixed keys are constants; built keys
// join scene object names, enum value names and plain decimal numbers with fixed words, with no
// separator, so renaming a scene object loses its saved state. Owners never spell a key themselves.
#pragma once

#include <string>
#include <string_view>

#include "core/shared_types.h"

namespace grocer {

class GameObject;

namespace SavedKeys {

// Fixed keys.
inline constexpr std::string_view Currency = "Currency";                      ///< float: the balance
inline constexpr std::string_view Skate = "Skate";                            ///< int: skate boost running
inline constexpr std::string_view Trash = "Trash";                            ///< int: trash bin unlocked
inline constexpr std::string_view ContentUnlockRecycleBin = "ContentUnlockRecycleBin";
inline constexpr std::string_view ContentUnlockButcher = "ContentUnlockButcher";
inline constexpr std::string_view ContentUnlockCashier = "ContentUnlockCashier";
inline constexpr std::string_view ContentUnlockHauler = "ContentUnlockHauler";
inline constexpr std::string_view RandomBascet = "RandomBascet";              ///< int: stray baskets on
inline constexpr std::string_view Popularity = "Popularity";                  ///< float 0..100, default 50
inline constexpr std::string_view PopularityOpen = "PopularityOpen";          ///< int: meter unlocked
inline constexpr std::string_view NavmeshLevel = "NavmeshLevel";              ///< int: store stage
inline constexpr std::string_view QuestLevel = "QuestLevel";                  ///< int: current quest
inline constexpr std::string_view TargetValue = "TargetValue";                ///< float: quest counter
inline constexpr std::string_view SelectedArea = "SelectedArea";              ///< int: dirt spot collecting
inline constexpr std::string_view InterReady = "InterReady";                  ///< int: adverts started
inline constexpr std::string_view CaltulateTotalTime = "CaltulateTotalTime";  ///< float seconds played
inline constexpr std::string_view InterstitialTimeRemain = "InterstitialTimeRemain";  ///< float seconds
inline constexpr std::string_view FirstSkate = "FirstSkate";
inline constexpr std::string_view FirstCapacity = "FirstCapacity";
inline constexpr std::string_view FirstSkateInfo = "FirstSkateInfo";
inline constexpr std::string_view FirstCapacityInfo = "FirstCapacityInfo";
inline constexpr std::string_view Sound = "Sound";          ///< int, default 1
inline constexpr std::string_view Vibration = "Vibration";  ///< int, default 1
inline constexpr std::string_view DayNight = "DayNight";    ///< float seconds of the current day
inline constexpr std::string_view DayEarned = "DayEarned";  ///< int: money credited today
inline constexpr std::string_view DayCustomers = "DayCustomers";    ///< int: customers served today
inline constexpr std::string_view DayItems = "DayItems";            ///< int: items paid for today
inline constexpr std::string_view MusicVolume = "MusicVolume";      ///< float 0..1, default 1
inline constexpr std::string_view EffectsVolume = "EffectsVolume";  ///< float 0..1, default 1
inline constexpr std::string_view LargeText = "LargeText";          ///< int, default 0
inline constexpr std::string_view ReducedMotion = "ReducedMotion";  ///< int, default 0
// The money books (core/money_books.h), written in the same frame as the balance: whole units of
// balance = opening + earned - spent. Each is an int of the units below a billion, beside an int
// of the billions under its name + "Billions" (older saves hold one float each).
inline constexpr std::string_view MoneyOpening = "MoneyOpening";  ///< whole units of the balance when the books opened
inline constexpr std::string_view MoneyEarned = "MoneyEarned";    ///< whole units the balance rose since then
inline constexpr std::string_view MoneySpent = "MoneySpent";      ///< whole units the balance fell since then
inline constexpr std::string_view MoneyPaidIntoZones = "MoneyPaidIntoZones";  ///< int: part of spent

// Built keys.
std::string ShelfSlot(std::string_view zoneName, std::string_view shelfName, std::string_view productName);
std::string CrateSpot(std::string_view spotName, int indexAmongSiblings);
std::string PickupPoint(std::string_view pointName);
std::string MoneyPile(std::string_view pileName, std::string_view stageName);
std::string Worker(std::string_view workerName);
std::string ZoneWantedMoney(TriggerType type, std::string_view stageName, std::string_view zoneName);
// Money units the player has paid into the zone (a free zone is bought without any).
std::string ZonePaidMoney(TriggerType type, std::string_view stageName, std::string_view zoneName);
// Crates on a carrier's stack (the player, a hauler), so they come back after a restart.
std::string CarriedCrates(std::string_view carrierName, std::string_view stageName);
std::string ZoneBought(std::string_view zoneName, std::string_view stageName, TriggerType type);
std::string CollectMoney(int questLevel);
std::string UpgradeLevel(std::string_view upgradeName, std::string_view upgradeType);
std::string UpgradeCurrentValue(std::string_view upgradeName, std::string_view upgradeType);
std::string UpgradeButton(std::string_view buttonName);
std::string ContentUnlock(std::string_view contentName);
std::string UnlockDirt(std::string_view dirtControllerName);
std::string DirtyValue(std::string_view spotName, int indexInController);
std::string Minigame(std::string_view minigameName);

// Whether a change to `key` is saved at the end of its frame rather than grouped with later
// frames': the balance and its books, what was paid into or bought (zones, upgrades, unlocks)
// and the levels (quest, store stage, upgrades).
bool CommitsAtOnce(std::string_view key);

// The scene name of the nearest store stage at or above `object` ("" when there is none).
std::string StageNameOf(const GameObject& object);
// The scene name of the nearest shelf purchase zone at or above `object` ("" when there is none).
std::string ShelfZoneNameOf(const GameObject& object);

}  // namespace SavedKeys
}  // namespace grocer
