#pragma once
// Class names for logs and object names: the full name with namespaces,
// written with dots as the game's logs show them ("Vantorel.Managers.GameManager").
#include <string>
#include <string_view>
#include <typeinfo>

namespace Platform {

// A C++ name written the logs' way: every "::" becomes ".".
std::string DottedName(std::string_view cppName);

// The demangled, dotted name of a run-time type.
std::string TypeNameOf(const std::type_info& type);

// The simple name without namespaces or template arguments' namespaces
// ("Game::PlayerData" -> "PlayerData").
std::string SimpleTypeNameOf(const std::type_info& type);

template <class T>
std::string TypeName() {
  return TypeNameOf(typeid(T));
}

template <class T>
std::string SimpleTypeName() {
  return SimpleTypeNameOf(typeid(T));
}

}  // namespace Platform
