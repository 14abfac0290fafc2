#pragma once
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/ConfigValue.h"
#include "platform/services/RemoteConfig.h"

namespace velmora {

// The three layers every remote configuration keeps: in-app defaults, the values of the
// last fetch, and the active values the game reads. Shared by the desktop service and
// the fake so both read values the same way.
class ConfigTable {
  public:
    static constexpr std::size_t kMaxKeys = 256;  // keys kept from one document

    void SetDefaults(const ConfigDefaults& defaults);
    void SetFetched(std::map<std::string, ConfigValue> values);
    bool Activate();  // fetched → active; false when nothing new was fetched

    const ConfigValue* Find(const std::string& key) const;  // active, then default
    bool GetBool(const std::string& key) const;
    std::int64_t GetLong(const std::string& key) const;
    double GetDouble(const std::string& key) const;
    std::string GetString(const std::string& key) const;

    // Reads the server's document: a JSON object of key → value. Numbers keep every
    // digit (64-bit integers survive), booleans become "true"/"false", strings stay as
    // they are; nested arrays and objects are kept as their JSON text. Anything that is
    // not a JSON object gives nullopt and `error` says why.
    static std::optional<std::map<std::string, ConfigValue>> ParseDocument(std::string_view json,
                                                                           std::string& error);

  private:
    std::map<std::string, ConfigValue> defaults_;
    std::map<std::string, ConfigValue> active_;
    std::optional<std::map<std::string, ConfigValue>> fetched_;
};

}  // namespace velmora
