#include "progress/PlayerUtils.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <optional>

#include "platform/core/Log.h"
#include "platform/core/SettingsStore.h"
#include "progress/DataLoader.h"

namespace velmora {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool ParseInt(std::string_view s, int& out) {
    s = Trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool ParseBool(std::string_view s, bool& out) {
    s = Trim(s);
    auto equalsNoCase = [&](std::string_view word) {
        return s.size() == word.size() &&
               std::equal(s.begin(), s.end(), word.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == b;
               });
    };
    if (equalsNoCase("true")) return out = true, true;
    if (equalsNoCase("false")) return out = false, true;
    return false;
}

// Text that this game never writes is read as the field's default, keeping every field that
// still reads. The store can only hold such text if something outside the game changed it,
// so one line is enough to say so.
struct BadFields {
    int count = 0;
    std::string first;
    void Note(int level, const char* field, std::string_view text) {
        if (count++ == 0)
            first =
                "level " + std::to_string(level) + " " + field + " \"" + std::string(text) + "\"";
    }
};

}  // namespace

bool PlayerUtils::Save(const PlayerList& Maps) {
    auto& store = SettingsStore::Get();
    const bool saved = store.MergeString(KEY_DATA, [&](const std::optional<std::string>& stored) {
        if (stored && !stored->empty()) {
            const PlayerList disk = PlayerUtils().Parse(*stored);
            for (size_t i = 0; i < Maps.size() && i < disk.size(); ++i) {
                Player& m = *Maps[i];
                const Player& d = *disk[i];
                m.Stars = std::max(m.Stars, d.Stars);
                m.HightScore = std::max(m.HightScore, d.HightScore);
                m.Locked = m.Locked && d.Locked;
            }
        }
        data.clear();
        for (const auto& m : Maps) data += m->ToSaveString();
        return data;
    });
    // The commit is already safe from a killed process; the flush also from a power cut.
    store.Flush();
    return saved;
}

PlayerList PlayerUtils::Load() {
    const std::string text = SettingsStore::Get().GetString(KEY_DATA);
    if (Trim(text).empty()) {
        // The record was deleted or emptied behind the game's back: start the player again
        // from the first-run progress rather than from a map with nothing open.
        Log::Line("Progress: no stored progress, rebuilt from the defaults");
        return Parse(DataLoader::datadefaut());
    }
    return Parse(text);
}

PlayerList PlayerUtils::Parse(std::string_view text) {
    dataSplit.clear();
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) {
            dataSplit.emplace_back(text.substr(start));
            break;
        }
        dataSplit.emplace_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    const int n = int(dataSplit.size());
    const int c = (n - 1) / 4;  // complete groups
    BadFields bad;
    PlayerList list;
    list.reserve(LEVELS);
    for (int i = 0; i < LEVELS; ++i) {
        p = std::make_shared<Player>();
        p->Level = i + 1;
        p->Name = std::to_string(p->Level);
        if (i == 0 || list[i - 1]->Stars > 0) {
            // Level 1 is always open: whatever the store says, the player has a level to play.
            p->Locked = false;
            if (i == 0 && !dataSplit[0].empty()) {
                // The game never stores level 1 locked: such a field is damage too.
                bool stored = false;
                if (!ParseBool(dataSplit[0], stored) || stored)
                    bad.Note(p->Level, "Locked", dataSplit[0]);
            }
        } else if (i <= c && !dataSplit[4 * i].empty()) {
            if (!ParseBool(dataSplit[4 * i], p->Locked)) {
                p->Locked = true;
                bad.Note(p->Level, "Locked", dataSplit[4 * i]);
            }
        } else {
            p->Locked = true;
        }
        // A number out of the field's range is as unreadable as one that is no number: the
        // game never writes it, and shown as it is it reads "Best score -2147483648".
        auto number = [&](int offset, int def, const char* field, int lo, int hi) {
            if (i >= c || dataSplit[4 * i + offset].empty()) return def;
            int v = def;
            if (ParseInt(dataSplit[4 * i + offset], v) && v >= lo && v <= hi) return v;
            bad.Note(p->Level, field, dataSplit[4 * i + offset]);
            return def;
        };
        p->Stars = number(1, 0, "Stars", 0, 3);
        p->HightScore = number(2, 0, "HightScore", 0, INT_MAX);
        p->Background = number(3, 2, "Background", 0, 3);
        list.push_back(p);
    }
    if (bad.count > 0)
        Log::Line("Progress: " + std::to_string(bad.count) +
                  " damaged field(s) rebuilt from the defaults, first " + bad.first);
    return list;
}

}  // namespace velmora
