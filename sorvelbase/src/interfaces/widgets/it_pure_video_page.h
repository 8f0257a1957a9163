// The pure-video page (the room window's video content), as the room frame
// managers use it. The widget is made by the entry's neighbours
// (createPureVideoPage) and owned by whoever embeds it. Main thread.
#pragma once

#include <QObject>

#include "platform/sdk_engine/meeting_room/kivo_room_status_types.h"

class QWidget;

namespace sorvel {
namespace inroom {
namespace ui {

class ITPureVideoPage {
  public:
    virtual ~ITPureVideoPage() = default;

    // The page's widget (this object); its destroyed() ends the page.
    virtual QWidget* asWidget() = 0;
    virtual void setLayoutMode(const KivoGateway::Room::LayoutMode& mode) = 0;
};

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel

Q_DECLARE_INTERFACE(sorvel::inroom::ui::ITPureVideoPage, "Sorvel.ITPureVideoPage")
