#include <vector>

#include "audio/SoundController.h"
#include "board/BoardPlay.h"
#include "jewels/JewelPlay.h"
#include "platform/core/Engine.h"
#include "progress/LevelChoice.h"
