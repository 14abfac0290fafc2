#include "level/Timer.h"
#include "platform/core/Log.h"
