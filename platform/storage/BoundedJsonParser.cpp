#include "platform/storage/BoundedJsonParser.hpp"

#include "platform/storage/JsonExcerpt.hpp"

namespace Platform {

namespace {

using Json = nlohmann::json;

// A JSON pointer segment: "~" is "~0", "/" is "~1".
std::string PointerSegment(const std::string& key) {
  std::string out;
  for (char c : key) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

// nlohmann's message without its "[json.exception.parse_error.101] " tag,
// and bounded: the "last read" part quotes the offending token, which the
// text can make as long as it likes.
std::string Reason(const nlohmann::detail::exception& e, const std::string& lastToken) {
  if (e.id == 406) return "the number " + JsonExcerpt::OfText(lastToken) + " is too large";
  std::string reason = e.what();
  if (auto p = reason.find("] "); p != std::string::npos) reason = reason.substr(p + 2);
  return JsonExcerpt::OfText(reason, 160);
}

// Builds the value from the parser's events, keeping one frame per open
// array or object (never more than maxDepth).
class BoundedBuilder : public nlohmann::json_sax<Json> {
 public:
  BoundedBuilder(BoundedJsonParser::Result& result, int maxDepth)
      : result_(result), maxDepth_(static_cast<size_t>(maxDepth)) {}

  bool null() override { return Put(Json()); }
  bool boolean(bool v) override { return Put(Json(v)); }
  bool number_integer(number_integer_t v) override { return Put(Json(v)); }
  bool number_unsigned(number_unsigned_t v) override { return Put(Json(v)); }
  bool number_float(number_float_t v, const string_t&) override { return Put(Json(v)); }
  bool string(string_t& v) override { return Put(Json(std::move(v))); }
  bool binary(binary_t&) override { return Put(Json()); }

  bool start_object(std::size_t) override { return Open(Json::object()); }
  bool start_array(std::size_t) override { return Open(Json::array()); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

  bool key(string_t& name) override {
    Frame& frame = stack_.back();
    if (frame.container->contains(name)) {
      if (result_.duplicates.size() < BoundedJsonParser::ListedDuplicates) {
        result_.duplicates.push_back(PathTo(name));
      }
      ++result_.duplicateCount;
    }
    frame.key = std::move(name);
    return true;
  }

  bool parse_error(std::size_t, const std::string& lastToken,
                   const nlohmann::detail::exception& e) override {
    result_.error = Reason(e, lastToken);
    return false;
  }

  Json root;

 private:
  struct Frame {
    Json* container;
    std::string key;  // the member being read, in an object
  };

  // Puts a value where the parser is: the root, the end of the open array
  // or the current member of the open object. Returns where it went. The
  // parent is not touched again while the new value is open, so the
  // address stays valid until it is closed.
  Json* Place(Json value) {
    if (stack_.empty()) {
      root = std::move(value);
      return &root;
    }
    Frame& frame = stack_.back();
    if (frame.container->is_array()) {
      frame.container->push_back(std::move(value));
      return &frame.container->back();
    }
    Json& slot = (*frame.container)[frame.key];
    slot = std::move(value);
    return &slot;
  }

  bool Put(Json value) {
    Place(std::move(value));
    return true;
  }

  bool Open(Json empty) {
    if (stack_.size() >= maxDepth_) {
      result_.error = "nested deeper than " + std::to_string(maxDepth_) + " levels";
      return false;
    }
    stack_.push_back({Place(std::move(empty)), {}});
    return true;
  }

  bool Close() {
    stack_.pop_back();
    return true;
  }

  std::string PathTo(const std::string& key) const {
    std::string path;
    for (const Frame& frame : stack_) {
      path += '/';
      if (frame.container->is_array()) {
        // The open element is the last one pushed.
        path += std::to_string(frame.container->size() - 1);
      } else if (&frame != &stack_.back()) {
        path += PointerSegment(frame.key);
      } else {
        path += PointerSegment(key);
      }
    }
    return path;
  }

  BoundedJsonParser::Result& result_;
  size_t maxDepth_;
  std::vector<Frame> stack_;
};

}  // namespace

BoundedJsonParser::Result BoundedJsonParser::Parse(std::string_view text, int maxDepth) {
  Result result;
  BoundedBuilder builder(result, maxDepth);
  const bool parsed = Json::sax_parse(text.begin(), text.end(), &builder);
  if (!parsed) {
    if (result.error.empty()) result.error = "the text is not JSON";
    result.duplicates.clear();
    result.duplicateCount = 0;
    return result;
  }
  result.ok = true;
  result.value = std::move(builder.root);
  return result;
}

}  // namespace Platform
