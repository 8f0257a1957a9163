// The speaker list of a tile's or the picture-in-picture window's menu: a
// list of members in a pop-up container, held by a widget action of
// `submenu`. Rows are 28 pixels high; seven show, more scroll. The row of
// `currentId` is current (no signal for that). The caller connects the
// list's clicked(QModelIndex) and reads the row's member ID by
// KivoSurfaceMenuModel::kUserIdRole. Main thread only.
#pragma once

#include <QString>
#include <QVector>

#include "old_controllers/video_player/surface/kivo_surface_menu_model.h"

class QListView;
class QMenu;

namespace kivo_speaker_list {

constexpr int kRowHeight = 28;
constexpr int kVisibleRows = 7;

// The list, owned by the submenu's action.
QListView* addTo(QMenu* submenu, const QVector<ItemInfo>& rows, const QString& currentId);

}  // namespace kivo_speaker_list
