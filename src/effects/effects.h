// Every effect class, for owners that choose among them.
#pragma once
#include "effects/board_effects.h"
#include "effects/fire_effects.h"
#include "effects/one_shot_effects.h"
#include "effects/particle_effect.h"
#include "effects/pattern_effects.h"
