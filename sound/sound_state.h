#pragma once

// The kernel keeps the sound state record; the sound classes read and change it.
#include "engine/kernel/sound_state.h"
