#include "platform/services/ConfigTable.h"

#include <nlohmann/json.hpp>

#include "platform/core/OutsideText.h"

namespace velmora {

void ConfigTable::SetDefaults(const ConfigDefaults& defaults) {
    defaults_.clear();
    for (auto& [key, value] : defaults) defaults_[key] = value;
}

void ConfigTable::SetFetched(std::map<std::string, ConfigValue> values) {
    fetched_ = std::move(values);
}

bool ConfigTable::Activate() {
    if (!fetched_) return false;
    active_ = std::move(*fetched_);
    fetched_.reset();
    return true;
}

const ConfigValue* ConfigTable::Find(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return &it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return &it->second;
    return nullptr;
}

bool ConfigTable::GetBool(const std::string& key) const {
    const ConfigValue* v = Find(key);
    return v && v->AsBool();
}

std::int64_t ConfigTable::GetLong(const std::string& key) const {
    const ConfigValue* v = Find(key);
    return v ? v->AsLong() : 0;
}

double ConfigTable::GetDouble(const std::string& key) const {
    const ConfigValue* v = Find(key);
    return v ? v->AsDouble() : 0.0;
}

std::string ConfigTable::GetString(const std::string& key) const {
    const ConfigValue* v = Find(key);
    return v ? v->Text() : std::string();
}

std::optional<std::map<std::string, ConfigValue>> ConfigTable::ParseDocument(std::string_view json,
                                                                             std::string& error) {
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        error = "answer is not JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = "answer is not a JSON object";
        return std::nullopt;
    }
    std::map<std::string, ConfigValue> values;
    for (auto& [key, v] : doc.items()) {
        // The game reads ten short keys; a key or value of any length beyond what a tunable
        // can hold is kept short, so it cannot grow the table or a log line without end.
        if (key.size() > OutsideText::kConfigKey) continue;
        if (values.size() >= kMaxKeys) break;
        if (v.is_string()) {
            values[key] =
                ConfigValue(OutsideText::Cut(v.get<std::string>(), OutsideText::kConfigValue));
        } else if (v.is_null()) {
            continue;  // a key the server lists without a value keeps its default
        } else {
            // exact digits for numbers; an object or array is no tunable's value
            values[key] = ConfigValue(OutsideText::Cut(v.dump(), OutsideText::kConfigValue));
        }
    }
    return values;
}

}  // namespace velmora
