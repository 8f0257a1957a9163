// Whether a class takes the class type and role a quick join chose: the
// join window's lists name them, the scheduling service tells the class's
// own type. Pure functions; any thread.
#pragma once

#include <QString>

namespace kivo_join_choice {

// The sentence that refuses the join, or empty where the class takes it.
// `chosenType` and `classType` are room types (5 a large class, every other
// type a small one; 0 a class whose type is not known, which takes any);
// `role` the role asked for (1 teacher, 2 student, 4 assistant).
QString refusal(int chosenType, int role, int classType);

}  // namespace kivo_join_choice
