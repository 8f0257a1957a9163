// The services module's catalogues: interface ID to class name of the
// permanent services and of the room services of each room type. A class
// listed under several IDs is one object registered under each.
#pragma once

#include <QHash>
#include <QString>

namespace sorvel {
namespace services {
namespace services_catalogues {

// From start-up to the end of the library.
const QHash<QString, QString>& permanent();
// Every room type.
const QHash<QString, QString>& common();
// Large classes (type 5).
const QHash<QString, QString>& largeClass();
// Meeting rooms and one-to-one classes (types 1 and 3).
const QHash<QString, QString>& meetingRoom();

// The room-type catalogue for the type (empty for types with only the
// common services).
const QHash<QString, QString>& ofRoomType(int conferenceType);

}  // namespace services_catalogues
}  // namespace services
}  // namespace sorvel
