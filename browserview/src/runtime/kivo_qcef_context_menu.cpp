/*
 * Bounds-checked access to the menu's items: an index outside the list yields -1, an empty label
 * or false instead of failing, and items keep their insertion order.
 */
#include "runtime/kivo_qcef_context_menu.h"

int KivoQCefMenuModel::GetCommandIdAt(int index) const {
    return index >= 0 && index < items.size() ? items.at(index).commandId : -1;
}

QString KivoQCefMenuModel::GetLabelAt(int index) const {
    return index >= 0 && index < items.size() ? items.at(index).label : QString();
}

bool KivoQCefMenuModel::IsEnabledAt(int index) const {
    return index >= 0 && index < items.size() && items.at(index).enabled;
}

void KivoQCefMenuModel::AddItem(int commandId, const QString& label, bool enabled) {
    items.append({commandId, label, enabled});
}
