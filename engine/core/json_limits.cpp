/*
 * Runs nlohmann's SAX parser over the text and builds no values, only counting depth and members
 * as the events arrive. A callback that returns false stops the parse, and the message stored just
 * before is the result. Malformed text stops it as well, but stores no message.
 */
#include "engine/core/json_limits.h"

#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Json = nlohmann::json;

class LimitChecker final : public nlohmann::json_sax<Json> {
 public:
  explicit LimitChecker(const JsonLimits& limits) : limits_(limits) {}

  const std::string& excess() const { return excess_; }

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  // Each open object has its own count on the stack, so the members of a nested object do not add
  // to those of the one around it. The push must come before any key(), which counts on back().
  bool start_object(std::size_t) override {
    members_.push_back(0);
    return Deeper();
  }
  bool key(string_t&) override {
    // Counting comes before the comparison: with a limit of 1024, the 1024th key passes and the
    // 1025th stops the parse. A repeated key counts each time.
    if (++members_.back() > limits_.max_members)
      return Exceeded("an object has more than " + std::to_string(limits_.max_members) +
                      " members");
    if (++all_members_ > limits_.max_all_members)
      return Exceeded("more than " + std::to_string(limits_.max_all_members) + " members in all");
    return true;
  }
  bool end_object() override {
    members_.pop_back();
    --depth_;
    return true;
  }
  // Arrays share the depth with objects but need no member count, as keys occur only in objects.
  bool start_array(std::size_t) override { return Deeper(); }
  bool end_array() override {
    --depth_;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  bool Deeper() {
    if (++depth_ > limits_.max_depth)
      return Exceeded("nested deeper than " + std::to_string(limits_.max_depth) + " levels");
    return true;
  }
  bool Exceeded(std::string what) {
    excess_ = std::move(what);
    return false;
  }

  const JsonLimits& limits_;
  int depth_ = 0;
  std::vector<std::size_t> members_;
  std::size_t all_members_ = 0;
  std::string excess_;
};

}  // namespace

std::string CheckJsonLimits(std::string_view text, const JsonLimits& limits) {
  LimitChecker checker(limits);
  Json::sax_parse(text.begin(), text.end(), &checker, nlohmann::json::input_format_t::json,
                  /*strict=*/true, limits.comments);
  return checker.excess();
}

}  // namespace engine
