// GameController: the tutorial step, the level set-up and the tables of where each kind's fields
// live. The per-frame work is in game_controller_play.cpp, the buttons in game_controller_buttons.cpp.
#include "gameplay/game_controller.h"

#include "ads/ads_manager.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "gameplay/animal_attack.h"
#include "gameplay/level_targets.h"
#include "gameplay/object_break.h"
#include "state/analytics_events.h"
#include "state/store.h"

namespace {

using state::AnimalKind;
using state::Map;
using C = GameController;

// The fields shared by every kind on one map.
struct MapFields {
  C::ObjectRef C::*root;       // City / Village
  C::ObjectRef C::*otherRoot;  // the map that is hidden
  C::ObjectRef C::*textbar;    // Citytextbar / Villagetextbar
};
const MapFields& FieldsOf(Map map) {
  static const MapFields city{&C::City, &C::Village, &C::Citytextbar};
  static const MapFields village{&C::Village, &C::City, &C::Villagetextbar};
  return map == Map::City ? city : village;
}

// The row's kind codes go into the prey and breakable prop that started last, when they are
// behaviours of this scene (an earlier scene's were destroyed, so their handles read empty).
void ApplyKindStamps(const gameplay::TargetRow& row) {
  if (row.preyStamp != gameplay::kUnnamed) {
    if (AnimalAttack* prey = AnimalAttack::Instance.Get()) prey->ID = row.preyStamp;
  }
  if (row.propStamp != gameplay::kUnnamed) {
    if (ObjectBreak* prop = ObjectBreak::Instance.Get()) prop->myID = row.propStamp;
  }
}

void LogEvent(const std::string& name) {
  WithAds([&](AdsManager& ads) { ads.LogEvent(name); });
}

}  // namespace

// ---- Small helpers

void C::SetActive(const ObjectRef& object, bool value) {
  if (engine::Object* target = object.Get()) target->SetActive(value);
}

C::ObjectRef C::At(const ObjectList& list, std::size_t index) {
  return index < list.size() ? list[index] : ObjectRef();
}

// ---- Where the fields live

const C::KindSlots& C::Slots(AnimalKind kind) {
  static const std::array<KindSlots, 4> kinds = {{
      {&C::DinoPlayers,
       &C::DinoCurrentPlayer,
       {{{&C::CityDino, &C::DinoCityLevel, &C::DinoSpawnCity, &C::DinoCityPanel},
         {&C::VillageDino, &C::DinoVillageLevel, &C::DinoSpawnVillage, &C::DinoVillagePanel}}}},
      {&C::BearPlayers,
       &C::BearCurrentPlayer,
       {{{&C::CityBear, &C::BearCityLevel, &C::BearSpawnCity, &C::BearCityPanel},
         {&C::VillageBear, &C::BearVillageLevel, &C::BearSpawnVillage, &C::BearVillagePanel}}}},
      {&C::GorillaPlayers,
       &C::GorillaCurrentPlayer,
       {{{&C::CityGorilla, &C::GorillaCityLevel, &C::GorillaSpawnCity, &C::GorillaCityPanel},
         {&C::VillageGorilla, &C::GorillaVillageLevel, &C::GorillaSpwanVillage, &C::GorillaVillagePanel}}}},
      {&C::TigerPlayers,
       &C::TigerCurrentPlayer,
       {{{&C::CityTiger, &C::TigerCityLevel, &C::TigerSpawnCity, &C::TigerCityPanel},
         {&C::VillageTiger, &C::TigerVillageLevel, &C::TigerSpwanVillage, &C::TigerVillagePanel}}}},
  }};
  return kinds[state::Index(kind)];
}

const C::MapSlots& C::Slots(AnimalKind kind, Map map) { return Slots(kind).maps[map == Map::City ? 0 : 1]; }

int& C::LevelField(AnimalKind kind, Map map) {
  static constexpr std::array<std::array<int C::*, 2>, 4> fields = {{
      {&C::DinoCityLv, &C::DinovillageLv},
      {&C::BearCityLv, &C::BearVillageLv},
      {&C::GorillaCityLv, &C::GorillaVillageLv},
      {&C::TigerCityLv, &C::TigerVillageLv},
  }};
  return this->*fields[state::Index(kind)][map == Map::City ? 0 : 1];
}

int C::LevelIndexField(AnimalKind kind, Map map) const { return const_cast<C*>(this)->LevelField(kind, map); }

// ---- Step A: the tutorial, the first time the controller is active

void C::Awake() {
  const auto action = state::Action(*this);
  engine::prefs::PreferenceStore& prefs = state::Prefs(*this);
  if (prefs.GetInt(state::keys::kTutorial) != 0) return;
  SetActive(Tutorial, true);
  SetActive(TaskPanel, false);
  prefs.SetInt(state::keys::kTutorial, 1);
}

// ---- Step B: the set-up, before the first frame of per-frame work

void C::Start() {
  Instance = engine::Ref<GameController>(this);
  PropsScore = 0;
  for (int C::*counter : kCounters) this->*counter = 0;

  SetActive(SoundManager, state::Prefs(*this).GetInt(state::keys::kSound) != 1);

  // Every selected kind is prepared, in kind order; a later kind overwrites the counters it names.
  for (AnimalKind kind : state::kAllKinds) {
    if (state::SelectionFlag(kind) == 1) PrepareKind(kind);
  }

  audi = engine::Ref<engine::AudioSource>(GetObject().GetComponent<engine::AudioSource>());
  LogEvent(std::string(state::events::kGamePlay));
}

void C::PrepareKind(AnimalKind kind) {
  PreparePlayer(kind);
  if (std::optional<Map> map = state::ChosenMap(state::Prefs(*this), kind)) PrepareMap(kind, *map);
}

void C::PreparePlayer(AnimalKind kind) {
  const KindSlots& slots = Slots(kind);
  const ObjectList& players = this->*slots.players;
  // A stored variant outside the list shows no variant for this kind (logged once by StoredIndex).
  const std::optional<std::size_t> variant =
      state::StoredIndex(state::Prefs(*this), state::VariantKey(kind), players.size());
  if (!variant) return;
  ObjectRef player = players[*variant];
  this->*slots.currentPlayer = player;
  SetActive(player, true);
  if (engine::Object* object = player.Get()) {
    anim = engine::Ref<engine::Animator>(object->GetComponent<engine::Animator>());
  }
}

void C::PrepareMap(AnimalKind kind, Map map) {
  // A stored level outside 0..9 prepares nothing of this map for the kind: no level, panel,
  // counters or event (logged once by StoredIndex). The kind's variant stays shown.
  const std::optional<std::size_t> level =
      state::StoredIndex(state::Prefs(*this), state::LevelKey(kind, map), state::kLevelsPerMap);
  if (!level) return;
  const std::size_t index = *level;
  const MapFields& shared = FieldsOf(map);
  const MapSlots& slots = Slots(kind, map);

  SetActive(this->*shared.textbar, true);
  SetActive(At(this->*slots.panels, index), true);
  SetActive(this->*shared.root, true);
  SetActive(this->*shared.otherRoot, false);
  LevelField(kind, map) = static_cast<int>(index);
  SetActive(At(this->*slots.levels, index), true);
  SetActive(this->*slots.kindAndMap, true);

  engine::Object* player = (this->*Slots(kind).currentPlayer).Get();
  engine::Object* spawn = At(this->*slots.spawns, index).Get();
  if (player && spawn) {
    player->SetPosition(spawn->Position());
    player->SetRotation(spawn->Rotation());
  }

  ApplyTargets(gameplay::LevelTargets(kind, map, index));
  LogEvent(state::LevelEventName(kind, map, state::LevelStep::Started, static_cast<std::int32_t>(index)));
}

void C::ApplyTargets(const gameplay::TargetRow& row) {
  for (gameplay::Target target : gameplay::kAllTargets) {
    if (row.Names(target)) this->*kCounters[gameplay::Index(target)] = row.Count(target);
  }
  ApplyKindStamps(row);
}
