#pragma once
// The member definitions of Entity<TEntity>. Include this only where a record
// class is instantiated, once per class:
//
//   #include "framework/EntityDefinitions.hpp"
//   template class Vantorel::ManagerFramework::Entity<CurrencyData>;
//
// and let the record's header say `extern template class Entity<...>;`, so
// the files that merely use a record do not compile its JSON code again.
// The class-independent work is in EntityStore.cpp.
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "framework/Entity.hpp"
#include "framework/EntityStore.hpp"
#include "platform/core/TypeName.hpp"
#include "platform/storage/JsonSerializer.hpp"

namespace Vantorel::ManagerFramework {

template <class TEntity>
std::shared_ptr<TEntity> Entity<TEntity>::GetOrRegister(std::string_view id,
                                                        const char* failureMessage) {
  std::shared_ptr<TEntity> entity = Get(id);
  if (entity) return entity;
  entity = Create();
  if (!entity->Register(id)) EntityStore::ReportRegisterFailure(failureMessage);
  return entity;
}

template <class TEntity>
std::string Entity<TEntity>::_Key() const {
  return EntityStore::Key(Platform::SimpleTypeName<TEntity>(), _id);
}

template <class TEntity>
void Entity<TEntity>::_EnsureConstructed() {
  if (constructed_) return;
  _derived = dynamic_cast<TEntity*>(this);
  if (!_derived) EntityStore::ThrowTypeMismatch();
  if (!Init()) EntityStore::ThrowInitFailed();
  constructed_ = true;
}

template <class TEntity>
bool Entity<TEntity>::Register(std::string_view id) {
  _EnsureConstructed();
  if (!_id.empty()) return false;
  if (!IdRegex.Matches(id)) return false;
  if (_entities->contains(id)) return false;
  auto self = this->weak_from_this().lock();
  if (!self) EntityStore::ThrowNotShared(Platform::SimpleTypeName<TEntity>());
  _entities->emplace(std::string(id), std::static_pointer_cast<TEntity>(std::move(self)));
  _id = std::string(id);
  *_ids = EntityStore::WithId(*_ids, _id);
  return true;
}

template <class TEntity>
void Entity<TEntity>::Save() {
  _EnsureConstructed();
  if (_id.empty()) return;
  EntityStore::Write(_Key(), Platform::JsonSerializer::Write(*_derived));
}

template <class TEntity>
void Entity<TEntity>::Load() {
  _EnsureConstructed();
  if (_id.empty()) return;
  const std::string key = _Key();
  const std::string text = EntityStore::Read(key);
  if (text.empty()) return;
  if (!Platform::JsonSerializer::ReadInto(text, *_derived, key)) {
    EntityStore::KeepUnreadable(Platform::SimpleTypeName<TEntity>(), key, text);
  }
}

}  // namespace Vantorel::ManagerFramework
