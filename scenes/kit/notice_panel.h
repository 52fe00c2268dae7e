// scenes/kit/notice_panel: a notice the player must read before playing on (a save that could not
// be read was moved aside): a card with a title, the text and an OK button, over whatever screen is
// up, drawn with the game's own widgets.
//
// Contract
// - The root object kNoticeObject carries its own canvas, kept across scene changes, drawn above
//   every other canvas (the SDKs' ads and consent form too: what happened to the save comes before
//   an ad). Its shade takes every pointer until OK is pressed; the game runs on beneath it.
// - OK hides the notice at once and removes it at the end of the frame. Notices shown one after
//   another stack, the latest on top; each OK removes its own.
// - Paths: kNoticeObject + "/Card/Title", "/Card/Text", "/Card/OK".
#pragma once

#include <string>

#include "engine/core/world.h"

namespace scenes::kit {

inline constexpr const char* kNoticeObject = "Notice";

engine::Object& ShowNotice(engine::World& world, std::string title, std::string text);

}  // namespace scenes::kit
