// Values the demo derives: the product ID of a room type in the chosen
// access environment, and the scheduling and token services' base addresses.
#pragma once

#include <QString>

namespace kivo_halla {

// The room type numbers of the in-room library (5 = large class).
enum KivoRoomType : int {};

class KivoCommonHelper {
  public:
    static unsigned getProductID(KivoRoomType roomType);
    // Ends with "/".
    static QString getScheduleHostUrl();
    // No trailing "/".
    static QString getTokenUrl();
};

}  // namespace kivo_halla
