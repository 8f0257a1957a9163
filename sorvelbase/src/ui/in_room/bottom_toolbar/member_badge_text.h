// The text of the member-count badge of the members button: in a large
// class "999", "1.2k", "1.0w"; in other rooms up to "999+". A count of 0
// reads 1.
#pragma once

#include <QString>

namespace sorvel::inroom::ui {

QString memberBadgeText(unsigned count, bool largeClass);

}  // namespace sorvel::inroom::ui
