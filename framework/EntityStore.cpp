/*
 * Builds an entity's preference key and moves its text between the caller and the preference
 * store. Callers make the key with Key and pass that string to Write, Read or KeepUnreadable;
 * nothing is remembered here between calls. The other functions log or throw ready-worded errors,
 * and WithId extends an id list.
 */
#include "framework/EntityStore.hpp"

#include <stdexcept>

#include "platform/core/Log.hpp"
#include "platform/storage/Preferences.hpp"

namespace Vantorel::ManagerFramework::EntityStore {

// Key("Hero", "ab12") gives "__ENTITY(Hero)#ab12"; both parts go in unescaped.
std::string Key(std::string_view className, std::string_view id) {
  std::string key = "__ENTITY(";
  key.append(className).append(")#").append(id);
  return key;
}

void Write(const std::string& key, const std::string& text) {
  // Empty text leaves an earlier value under the key in place; it does not clear it.
  if (text.empty()) return;
  Platform::Preferences::Set(key, text);
}

std::string Read(const std::string& key) {
  return Platform::Preferences::Get(key);
}

void KeepUnreadable(std::string_view className, const std::string& key, const std::string& text,
                    Platform::SourceLocation where) {
  const std::string backup = key + ".unreadable";
  // Each key has one backup entry, so a later unreadable text replaces the earlier one. The
  // original key is not touched here.
  Platform::Preferences::Set(backup, text);
  Platform::Debug::LogError(std::string(className) + ": the text stored under \"" + key +
                                "\" is not a JSON object; kept it under \"" + backup +
                                "\" and went on with the current values.",
                            where);
}

void ReportRegisterFailure(const char* failureMessage, Platform::SourceLocation where) {
  Platform::Debug::LogError(failureMessage, where);
}

std::vector<std::string> WithId(const std::vector<std::string>& ids, const std::string& id) {
  std::vector<std::string> next = ids;
  next.push_back(id);
  return next;
}

// The two construction messages are kept as they stand: the game's records
// and their tests know them by these words.
void ThrowTypeMismatch() {
  throw std::invalid_argument("Derived class type mismatch! (Parameter 'TEntity')");
}

void ThrowInitFailed() {
  throw std::logic_error("Cannot initialize entity!");
}

void ThrowNotShared(std::string_view className) {
  const std::string name(className);
  throw std::logic_error(name + "::Register: the registry shares the entity; make it with " + name +
                         "::Create().");
}

}  // namespace Vantorel::ManagerFramework::EntityStore
