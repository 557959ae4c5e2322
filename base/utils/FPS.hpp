#pragma once
// FPS: a marker component without behaviour; scenes may carry it where a
// frame-rate display will go.
#include "platform/core/Component.hpp"

namespace Vantorel::Utils {

class FPS : public Platform::Component {};

}  // namespace Vantorel::Utils
