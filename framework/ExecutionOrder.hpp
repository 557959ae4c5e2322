#pragma once
// Class-level lifecycle order, shared with the platform: a component class
// declares `static constexpr ExecutionOrder executionOrder{N};`, a class that
// declares none inherits its base's value, and lower values receive every
// callback earlier. The framework's values: CoreManager -32767, every Manager
// -32766 (LevelManager -32765 and GameManager -32764 declare their own),
// everything else 0.
#include "platform/core/Component.hpp"

namespace Vantorel::ManagerFramework {

using Platform::ExecutionOrder;

}  // namespace Vantorel::ManagerFramework
