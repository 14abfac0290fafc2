#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace velmora {

// Reading the server's documents the forgiving way the server writes them: members that
// are "read as text" may come as text or as numbers, integers may come as numeric text.
class PromoJson {
  public:
    // A JSON value, or nullopt when the text is not JSON.
    static std::optional<nlohmann::json> Parse(const std::string& text);
    // The member as text: strings as they are, numbers and booleans written out, "" when
    // missing, null or of another kind.
    static std::string Text(const nlohmann::json& object, const char* key);
    // The member as an integer: numbers (truncated), or text holding a whole number.
    static std::optional<int> Int(const nlohmann::json& object, const char* key);
    // "version" -> "ver" of the version document, as a float; 0 when missing.
    static float ListVersion(const nlohmann::json& document);
    // Bounds every text member of every entry of a list document's "data" to the length its
    // use allows: names, descriptions and versions are cut, a longer package, address or
    // number is emptied (cut, it would name something else). Returns how many were too long.
    // A list of hostile lengths is then as harmless to draw and to store as any other.
    static int CutTexts(nlohmann::json& list);
};

}  // namespace velmora
