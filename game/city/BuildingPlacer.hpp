#pragma once
// BuildingPlacer: marks the object under which a city's buildings are laid
// out. It has no fields and no behaviour.
#include "platform/core/Component.hpp"

class BuildingPlacer final : public Platform::Component {};
