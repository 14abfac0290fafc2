#include "platform/core/TextResources.h"

#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "velmora/BuildSettings.h"

namespace velmora {
namespace {
std::filesystem::path g_root = build::kSourceAssetsDir;
std::map<std::string, std::string, std::less<>> g_overrides;

bool SafeName(std::string_view name) {
    // Resource names are ours ("Maps/12"); refuse anything that could leave the folder.
    if (name.empty() || name.front() == '/') return false;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '\\' || c == '\0') return false;
        if (c == '.' && i + 1 < name.size() && name[i + 1] == '.') return false;
    }
    return true;
}
}  // namespace

std::optional<std::string> TextResources::Load(std::string_view name) {
    if (auto it = g_overrides.find(name); it != g_overrides.end()) return it->second;
    if (!SafeName(name)) return std::nullopt;
    std::ifstream in(g_root / std::filesystem::path(std::string(name)), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void TextResources::SetRoot(std::filesystem::path root) {
    g_root = std::move(root);
}
const std::filesystem::path& TextResources::Root() {
    return g_root;
}

std::filesystem::path TextResources::FindDefaultRoot(const std::filesystem::path& programPath) {
    std::error_code ec;
    std::vector<std::filesystem::path> dirs;
    // The running executable's own link first: it says where the game was installed, while
    // argv[0] is only a name (a bare one, started through PATH, resolves against the current
    // folder, whose ./assets anyone could have put there).
    if (auto self = std::filesystem::read_symlink("/proc/self/exe", ec); !ec)
        dirs.push_back(self.parent_path());
    if (programPath.has_parent_path() || dirs.empty())
        dirs.push_back(std::filesystem::weakly_canonical(programPath, ec).parent_path());
    for (const auto& dir : dirs) {
        for (auto candidate :
             {dir / "assets", dir.parent_path() / "share" / "velmora" / "assets"}) {
            if (std::filesystem::is_directory(candidate / "Maps", ec)) return candidate;
        }
    }
    return build::kSourceAssetsDir;
}

void TextResources::Override(std::string_view name, std::string text) {
    g_overrides[std::string(name)] = std::move(text);
}
void TextResources::ClearOverrides() {
    g_overrides.clear();
}

}  // namespace velmora
