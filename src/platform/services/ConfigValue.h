#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

// One remote-configuration value. Like the phone's service, values travel as text and
// are read as the type the caller asks for.
class ConfigValue {
  public:
    ConfigValue() = default;
    ConfigValue(bool v) : text_(v ? "true" : "false") {}
    ConfigValue(int v) : text_(std::to_string(v)) {}
    ConfigValue(std::int64_t v) : text_(std::to_string(v)) {}
    ConfigValue(double v);
    ConfigValue(const char* v) : text_(v ? v : "") {}
    ConfigValue(std::string v) : text_(std::move(v)) {}

    const std::string& Text() const { return text_; }

    // "1", "true", "t", "yes", "y", "on" (any case) are true; anything else is false.
    bool AsBool() const;
    // A whole number, or a decimal number truncated toward zero; 0 when the text is
    // not a number or does not fit in 64 bits.
    std::int64_t AsLong() const;
    // The same, or nullopt when the text is no number or does not fit in 64 bits.
    std::optional<std::int64_t> Long() const;
    double AsDouble() const;  // 0 when not a number

    bool operator==(const ConfigValue& other) const { return text_ == other.text_; }

  private:
    std::string text_;
};

}  // namespace velmora
