/*
 * Writes a record as text ending in a comma, so groups join directly, as in "False,3,1200,2,".
 */
#include "progress/Player.h"

namespace velmora {

std::string Player::ToSaveString() const {
    std::string s = Locked ? "True" : "False";
    s += ',';
    s += std::to_string(Stars);
    s += ',';
    s += std::to_string(HightScore);
    s += ',';
    s += std::to_string(Background);
    s += ',';
    return s;
}

}  // namespace velmora
