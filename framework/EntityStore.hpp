#pragma once
// The part of entity persistence that does not depend on the record's class:
// the preference-store key, reading and writing the stored text, keeping
// unreadable text aside, and the errors Entity<TEntity> throws. Entity<TEntity>
// only adds the JSON of its own fields, so each record class compiles that
// once (see EntityDefinitions.hpp).
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/SourceLocation.hpp"

namespace Vantorel::ManagerFramework::EntityStore {

// "__ENTITY(<className>)#<id>". Kept exactly as it stands: it is the key
// under which stored players' records already live.
std::string Key(std::string_view className, std::string_view id);

// Stores text under key, replacing any earlier value; empty text stores
// nothing (committed by the store at the end of the frame).
void Write(const std::string& key, const std::string& text);
// The text stored under key; "" when there is none.
std::string Read(const std::string& key);
// Text under key that is not a JSON object: kept under "<key>.unreadable"
// so a later Save cannot destroy the only copy, and reported at error level.
// The log line names the caller (the entity's Load), as if it logged itself.
void KeepUnreadable(std::string_view className, const std::string& key, const std::string& text,
                    Platform::SourceLocation where = Platform::SourceLocation::current());

// Logs a failed GetOrRegister at error level with the caller's message.
void ReportRegisterFailure(const char* failureMessage,
                           Platform::SourceLocation where = Platform::SourceLocation::current());

// Appends id to a copy of ids and returns it: Ids() hands out whole arrays,
// so a new one is made after each registration.
std::vector<std::string> WithId(const std::vector<std::string>& ids, const std::string& id);

[[noreturn]] void ThrowTypeMismatch();
[[noreturn]] void ThrowInitFailed();
[[noreturn]] void ThrowNotShared(std::string_view className);

}  // namespace Vantorel::ManagerFramework::EntityStore
