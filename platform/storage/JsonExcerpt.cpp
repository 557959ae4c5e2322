#include "platform/storage/JsonExcerpt.hpp"

#include <vector>

namespace Platform {

namespace {

using Json = nlohmann::json;

// A scalar's text, of which at most about `room` characters are needed.
std::string ScalarText(const Json& value, size_t room) {
  if (value.is_string()) {
    const std::string& s = value.get_ref<const std::string&>();
    // Cut before quoting so a megabyte string is not copied whole.
    const Json cut = s.size() > room ? Json(s.substr(0, room + 1)) : value;
    return cut.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Writes the value's compact text into `out` until it holds more than
// `limit` characters. Containers are walked with an explicit stack of
// iterators, one per open level, which never grows past `limit` (each
// level writes at least one bracket).
class ExcerptWriter {
 public:
  ExcerptWriter(std::string& out, size_t limit) : out_(out), limit_(limit) {}

  void Write(const Json& root) {
    Open(root);
    while (!stack_.empty() && !Full()) {
      Level& level = stack_.back();
      if (level.next == level.node->end()) {
        out_ += level.node->is_object() ? '}' : ']';
        stack_.pop_back();
        continue;
      }
      if (level.next != level.node->begin()) out_ += ',';
      const auto at = level.next++;
      if (level.node->is_object()) {
        out_ += Json(at.key()).dump(-1, ' ', false, Json::error_handler_t::replace);
        out_ += ':';
      }
      Open(*at);
    }
  }

 private:
  struct Level {
    const Json* node;
    Json::const_iterator next;
  };

  bool Full() const { return out_.size() > limit_; }

  void Open(const Json& value) {
    if (Full()) return;
    if (value.is_array() || value.is_object()) {
      out_ += value.is_object() ? '{' : '[';
      stack_.push_back({&value, value.begin()});
    } else {
      out_ += ScalarText(value, limit_ - out_.size());
    }
  }

  std::string& out_;
  size_t limit_;
  std::vector<Level> stack_;
};

}  // namespace

std::string JsonExcerpt::Of(const nlohmann::json& value, size_t length) {
  std::string out;
  ExcerptWriter(out, length).Write(value);
  if (out.size() > length) {
    out.resize(length);
    out += "...";
  }
  return out;
}

std::string JsonExcerpt::OfText(std::string_view text, size_t length) {
  if (text.size() <= length) return std::string(text);
  return std::string(text.substr(0, length)) + "...";
}

}  // namespace Platform
