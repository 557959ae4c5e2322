#pragma once
#include <cstdint>

namespace Vantorel::Helpers {

// The three panel slots of the menus (see UiActor::OpenPanel): a full-screen
// menu, a sub-menu over it, and a child panel over both.
enum class MenuType : std::int32_t { Menu = 0, SubMenu = 1, Child = 2 };

}  // namespace Vantorel::Helpers
