// The captions of pie-menu items: each item's name in words, shown while the pointer is over
// it. The words come from two tables of the content, one line per item ("NAME words..."): the
// menu items in "\Info\piemenucaptions.txt" and the reward-question cards that join the menus
// in "\Info\questioncaptions.txt". The caption pictures are drawn once per item and kept.
#pragma once
#include <string>

#include "platform/picture.h"
#include "render/textures.h"

namespace zg {

// The words for an item object name (ignoring case) in the chosen language; the name itself
// when no table has it.
std::string ItemCaptionText(const std::string& itemName);
// The caption in the game's look: white rounded words on a dark pill with a golden edge.
// Empty when no fonts are installed.
Picture DrawItemCaption(const std::string& text);
// The caption texture of an item, drawn on first use and kept (empty without a device).
TextureRef ItemCaptionTexture(const std::string& itemName);
// Forgets the tables and the textures (a new content folder, the device going away).
void ResetItemCaptions();

}  // namespace zg
