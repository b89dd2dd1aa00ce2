// The short-lived effects a comet's hit spawns on a board, chosen by the hit piece's effect
// name, and the flying debris some of them throw.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "effects/one_shot_effects.h"
#include "effects/particle_effect.h"

namespace zg {

// The effects for `name` (ignoring case) on a piece at (x, y) of the given size, each made,
// set up, placed and begun, in the table's order. Empty for "off", "false", the empty name and
// every name the table does not hold. The caller (the board) owns them from then on.
std::vector<std::unique_ptr<Effect>> MakeHitEffects(const std::string& name, int16_t x, int16_t y,
                                                    int16_t width, int16_t height);

// What makes the debris object of colAnimal: by default the "animal" button loaded from
// "\info\globalreferences\buttons\spacedebris\spacedebrisdata.txt" with the debris layer,
// turned on, placed, and playing the debris sound. Tests put their own in; an empty factory
// restores the default.
void SetHitEffectDebrisFactory(AnimalDebrisFactory factory);
const AnimalDebrisFactory& HitEffectDebrisFactory();

}  // namespace zg
