#pragma once
#include "board/BoardGrid.h"
#include "play/GameController.h"
