/*
 * Checks a chosen class type and a role against the actual class, and returns the wording to show
 * or an empty string when nothing stands against joining.
 */
#include "premeeting/kivo_join_choice.h"

#include "wordings/kivo_wordings.h"

using kivo_halla_demo::KivoWordings;

namespace kivo_join_choice {

namespace {

constexpr int kLargeClass = 5;
constexpr int kAssistant = 4;

}  // namespace

QString refusal(int chosenType, int role, int classType) {
    if (classType <= 0)
        return QString();
    const bool large = classType == kLargeClass;
    // Only large against not large counts: chosen 1 passes for class type 2, chosen 5 does not.
    if (large != (chosenType == kLargeClass))
        return large ? KivoWordings::m_quick_join_class_is_large
                     : KivoWordings::m_quick_join_class_is_small;
    // A large class has its teacher and its students only.
    if (large && role == kAssistant)
        return KivoWordings::m_quick_join_role_not_taken;
    return QString();
}

}  // namespace kivo_join_choice
