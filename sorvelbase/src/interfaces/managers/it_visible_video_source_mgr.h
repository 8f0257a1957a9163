// Which video cells are shown (in-meeting context, interface ID
// "Sorvel.ITVisibleVideoSourceMgr"): reports are batched and turned into one
// stop and one play order on the stream service. Main thread.
#pragma once

#include <QList>
#include <QObject>

#include "interfaces/services/stream/t_view_cell_info.h"

class ITVisibleVideoSourceMgr {
  public:
    // The cells shown now; every other video source counts as hidden.
    virtual void setVisibleVideoSourceList(const QList<TViewCellInfo>& cells) = 0;
    // One cell of a known source became visible or hidden.
    virtual void setVideoSourceVisible(const TViewCellInfo& cell, bool visible) = 0;

  protected:
    ~ITVisibleVideoSourceMgr() = default;
};

Q_DECLARE_INTERFACE(ITVisibleVideoSourceMgr, "Sorvel.ITVisibleVideoSourceMgr")
