// The program's icon and the standard icons Qt asks of the style at start.
//
// program_icon() is drawn in code, once: no image is decoded and no image
// plugin loaded for it. Every window and the tray icon show it.
//
// The style's standard icons are decoded from images when the style is
// asked for them (Fusion reads each of its PNG sizes at once). Each menu
// bar asks for its extension arrow when it is made, though the arrow shows
// only when the menus do not fit: install_lazy_standard_icons() puts a
// style over the application's that hands out the extension arrows as
// icons decoded when first drawn or measured. Every other standard icon
// comes from the application's style as before.
#pragma once

#include <QIcon>
#include <cstddef>
#include <functional>

namespace wb::platform {

const QIcon& program_icon();

// An icon that calls `make` the first time a picture, a size or the icon's
// name is asked of it, and answers from that icon from then on (copies
// share it). It reports itself non-null without calling `make`: only for
// icons known to exist.
QIcon make_lazy_icon(std::function<QIcon()> make);

// Idempotent; after the application object, before the first widget.
void install_lazy_standard_icons();

// How many standard icons the lazy style has decoded so far.
std::size_t lazy_standard_icons_decoded();

}  // namespace wb::platform
