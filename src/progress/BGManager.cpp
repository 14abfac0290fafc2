/*
 * Both Start methods hand one picture id to whichever renderer is set: one draws it at random, the
 * other looks it up by the level's background number and changes nothing when that is out of
 * range.
 */
#include "progress/BGManager.h"

#include "audio/MusicController.h"
#include "platform/core/Random.h"
#include "progress/LevelChoice.h"

namespace velmora {

namespace {
void Show(Sprite* s, UiImage* i, int picture) {
    if (s) s->SetPicture(picture);
    if (i) i->picture = picture;
}
}  // namespace

void BGManager::Start() {
    if (!m_arrSprites.empty())
        Show(sprite, image, m_arrSprites[Random::Range(0, int(m_arrSprites.size()))]);
    if (MusicController::Music) MusicController::Music->BG_play();
}

void SetBackground::Start() {
    int i = LevelChoice::BACKGROUND;
    if (i >= 0 && i < int(Background.size())) Show(sprite, image, Background[i]);
}

}  // namespace velmora
