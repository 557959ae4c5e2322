#pragma once
// Entity<TEntity>: the base of the game's small persisted records (GameData,
// PlayerData, CurrencyData). TEntity is the concrete class itself:
//
//   class CurrencyData : public Entity<CurrencyData> {
//    public:
//     int32_t Gold = 100;
//     CYCLONE_JSON_FIELDS(CurrencyData, Gold)
//    protected:
//     bool Init() override { return true; }
//   };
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
#include <map>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/core/RunScoped.hpp"
#include "platform/core/TypeName.hpp"
#include "platform/storage/JsonSerializer.hpp"
#include "platform/storage/Preferences.hpp"

namespace Vantorel::ManagerFramework {

template <class TEntity>
class Entity : public std::enable_shared_from_this<Entity<TEntity>> {
 public:
  // 4 to 32 ASCII letters (either case) or digits; like the end anchor of the
  // original rule, one trailing line feed is accepted (and kept in the id).
  static inline const std::regex IdRegex{"^[A-Z0-9]{4,32}\\n?$", std::regex::icase};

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
  static std::shared_ptr<TEntity> GetOrRegister(std::string_view id, const char* failureMessage) {
    std::shared_ptr<TEntity> entity = Get(id);
    if (entity) return entity;
    entity = Create();
    if (!entity->Register(id)) Platform::Debug::LogError(failureMessage);
    return entity;
  }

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
  std::string _Key() const {
    return "__ENTITY(" + Platform::SimpleTypeName<TEntity>() + ")#" + _id;
  }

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

template <class TEntity>
void Entity<TEntity>::_EnsureConstructed() {
  if (constructed_) return;
  _derived = dynamic_cast<TEntity*>(this);
  if (!_derived) throw std::invalid_argument("Derived class type mismatch! (Parameter 'TEntity')");
  if (!Init()) throw std::logic_error("Cannot initialize entity!");
  constructed_ = true;
}

template <class TEntity>
bool Entity<TEntity>::Register(std::string_view id) {
  _EnsureConstructed();
  if (!_id.empty()) return false;
  if (!std::regex_match(id.begin(), id.end(), IdRegex)) return false;
  if (_entities->contains(id)) return false;
  auto self = this->weak_from_this().lock();
  if (!self) {
    throw std::logic_error(Platform::SimpleTypeName<TEntity>() +
                           "::Register: the registry shares the entity; make it with " +
                           Platform::SimpleTypeName<TEntity>() + "::Create().");
  }
  _entities->emplace(std::string(id), std::static_pointer_cast<TEntity>(std::move(self)));
  _id = std::string(id);
  std::vector<std::string> ids = *_ids;
  ids.push_back(_id);
  *_ids = std::move(ids);
  return true;
}

template <class TEntity>
void Entity<TEntity>::Save() {
  _EnsureConstructed();
  if (_id.empty()) return;
  std::string text = Platform::JsonSerializer::Write(*_derived);
  if (text.empty()) return;
  Platform::Preferences::Set(_Key(), text);
}

template <class TEntity>
void Entity<TEntity>::Load() {
  _EnsureConstructed();
  if (_id.empty()) return;
  const std::string key = _Key();
  std::string text = Platform::Preferences::Get(key);
  if (text.empty()) return;
  if (!Platform::JsonSerializer::ReadInto(text, *_derived, key)) {
    const std::string backup = key + ".unreadable";
    Platform::Preferences::Set(backup, text);
    Platform::Debug::LogError(Platform::SimpleTypeName<TEntity>() + ": the text stored under \"" +
                              key + "\" is not a JSON object; kept it under \"" + backup +
                              "\" and went on with the current values.");
  }
}

}  // namespace Vantorel::ManagerFramework
