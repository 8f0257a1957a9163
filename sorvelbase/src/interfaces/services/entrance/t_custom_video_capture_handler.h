// TCustomVideoCaptureHandler: the engine asks the application to start or
// stop feeding custom frames on a publish channel. Emitted on an engine
// thread; receivers connect queued. Keeps no state.
#pragma once

#include <QObject>

#include "engine/kivo_strata_event_handler.h"
#include "interfaces/services/entrance/strata_meta_types.h"

class TCustomVideoCaptureHandler : public QObject,
                                   public KIVO::STRATA::IKivoCustomVideoCaptureHandler {
    Q_OBJECT
  public:
    TCustomVideoCaptureHandler();
    ~TCustomVideoCaptureHandler() override;

    void onStart(KIVO::STRATA::KivoPublishChannel channel) override;
    void onStop(KIVO::STRATA::KivoPublishChannel channel) override;

  signals:
    void publishStart(KIVO::STRATA::KivoPublishChannel channel);
    void publishStop(KIVO::STRATA::KivoPublishChannel channel);
};
