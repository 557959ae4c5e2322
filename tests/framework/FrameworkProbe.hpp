#pragma once
// Test support: a call journal shared by the framework tests' components,
// which record the steps they receive as "<object>.<step>".
#include <string>
#include <vector>

#include "platform/core/Component.hpp"

namespace FrameworkTest {

using Calls = std::vector<std::string>;

// The journal of the running test; null outside a test.
inline Calls* g_journal = nullptr;

inline void Note(const Platform::Component& c, const std::string& what) {
  if (g_journal) g_journal->push_back(c.name() + "." + what);
}

// Installs a journal for a scope and hands out what was recorded.
class Journal {
 public:
  Journal() { g_journal = &calls_; }
  ~Journal() { g_journal = nullptr; }
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;
  Calls Take() {
    Calls out;
    out.swap(calls_);
    return out;
  }

 private:
  Calls calls_;
};

}  // namespace FrameworkTest
