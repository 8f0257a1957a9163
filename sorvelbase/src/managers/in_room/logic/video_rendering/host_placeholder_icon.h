// The background picture of a large class's host placeholder: the host seat
// icon centred at the top with the "host has not entered" text below it,
// registered in the theme under "<seat icon name>_extral". Needs a
// QGuiApplication. Main thread.
#pragma once

#include <QString>

namespace host_placeholder_icon {

// Draws and registers the picture; answers its icon name.
QString registerIcon();

}  // namespace host_placeholder_icon
