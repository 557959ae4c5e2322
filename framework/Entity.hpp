#pragma once
// Entity<TEntity>: the base of the game's small persisted records (GameData,
// PlayerData, CurrencyData). TEntity is the concrete class itself:
//
//   // CurrencyData.hpp
//   class CurrencyData : public Entity<CurrencyData> {
//    public:
//     int32_t Gold = 100;
//     CYCLONE_JSON_FIELDS(CurrencyData, Gold)
//    protected:
//     bool Init() override { return true; }
//   };
//   extern template class Entity<CurrencyData>;
//
//   // CurrencyData.cpp: the one place that compiles its JSON and registry
//   #include "framework/EntityDefinitions.hpp"
//   template class Entity<CurrencyData>;
//
//   auto data = CurrencyData::GetOrRegister("default", "Currency register error!");
//   data->Load();
//
// Each concrete class has its own registry for the whole run (a new World
// starts a new, empty one): identifiers of 4 to 32 letters or digits, at most
// one entity per identifier, entities never removed. A registered entity
// saves to and loads from the preference store as compact JSON of its listed
// fields, under "__ENTITY(<simple class name>)#<id>".
//
// Ownership: the registry shares ownership, so an entity stays valid for the
// whole run once registered; make entities with Create() (or
// std::make_shared). Create() runs the type check and Init() at once and
// throws when either fails; an entity made with std::make_shared runs them
// before its first Register, Save or Load.
//
// Stored text is outside data: text that is not JSON changes nothing, is
// reported at error level and is kept under "<key>.unreadable" so a later
// Save cannot destroy the only copy; a member of the wrong type keeps its
// field (reported as a warning). Main thread only.
//
// This header only declares: the member definitions, with the JSON code they
// bring, are in EntityDefinitions.hpp, compiled once per record class.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/EntityIdRule.hpp"
#include "platform/core/RunScoped.hpp"

namespace Vantorel::ManagerFramework {

template <class TEntity>
class Entity : public std::enable_shared_from_this<Entity<TEntity>> {
 public:
  // The identifier rule: IdRegex.Matches(id).
  static constexpr EntityIdRule IdRegex{};

  virtual ~Entity() = default;

  template <class... Args>
  static std::shared_ptr<TEntity> Create(Args&&... args) {
    auto entity = std::make_shared<TEntity>(std::forward<Args>(args)...);
    static_cast<Entity&>(*entity)._EnsureConstructed();
    return entity;
  }

  // The entity registered under this id, or a new one registered now. A
  // failed registration logs failureMessage as an error, and the new entity
  // is returned unregistered (it then neither loads nor saves).
  static std::shared_ptr<TEntity> GetOrRegister(std::string_view id, const char* failureMessage);

  // The entity registered under exactly this id, or nullptr.
  static std::shared_ptr<TEntity> Get(std::string_view id) {
    auto it = _entities->find(id);
    return it == _entities->end() ? nullptr : it->second;
  }
  // The registered ids of this class, in registration order.
  static std::vector<std::string> Ids() { return *_ids; }

  // This entity's id; "" until registered.
  const std::string& Id() const { return _id; }

  // False, with nothing changed: already registered, an id that breaks
  // IdRegex, or an id taken by another entity of this class.
  bool Register(std::string_view id);
  // Writes the JSON text under the entity's key (committed by the store at
  // the end of the frame). Nothing for an unregistered entity.
  void Save();
  // Overwrites the listed fields from the stored text; a missing key or
  // empty text keeps the current values. Nothing for an unregistered entity.
  void Load();

  // "__ENTITY(<simple class name>)#<id>".
  std::string _Key() const;

 protected:
  Entity() = default;
  // A copy is a new, unregistered record with the same field values.
  Entity(const Entity&) : std::enable_shared_from_this<Entity>() {}
  Entity& operator=(const Entity&) { return *this; }

  // The concrete class's set-up check; false fails construction.
  virtual bool Init() = 0;

 private:
  void _EnsureConstructed();

  TEntity* _derived = nullptr;  // this entity as its concrete class, once checked
  std::string _id;
  bool constructed_ = false;

  static inline Platform::RunScoped<std::map<std::string, std::shared_ptr<TEntity>, std::less<>>>
      _entities{};
  static inline Platform::RunScoped<std::vector<std::string>> _ids{};
};

}  // namespace Vantorel::ManagerFramework
