// The in-room module's catalogue: interface ID to class name of every
// in-room manager, and the order in which a room type creates them.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace sorvel {
namespace inroom {
namespace mgr {
namespace in_room_catalogue {

// 49 interface IDs; two classes stand under two IDs each.
const QHash<QString, QString>& classes();

// The IDs created for a room type, in creation order: the common list, then
// the meeting list for types 1 and 3 or the large-class list for type 5.
QStringList creationOrder(int roomType);

}  // namespace in_room_catalogue
}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
