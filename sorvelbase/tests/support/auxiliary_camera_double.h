// The auxiliary-camera share manager for tests of its callers: each call is
// recorded as "update:<share ID>" or "close:<share ID>" ("<null>" for a
// null share) and answered with the flags below.
#pragma once

#include <QObject>
#include <QStringList>

#include "interfaces/managers/it_auxiliary_camera_mgr.h"

namespace sorvel_test {

class FakeAuxiliaryCameraMgr : public QObject, public ITAuxiliaryCameraMgr {
    Q_OBJECT
    Q_INTERFACES(ITAuxiliaryCameraMgr)

  public:
    QSharedPointer<KivoVideoSourceModel> videoSource() override { return source; }
    bool closeSharingModel(TShareModelSharedPointer shareModel) override {
        calls << QStringLiteral("close:") + idOf(shareModel);
        return closeAnswer;
    }
    bool update(TShareModelSharedPointer shareModel) override {
        calls << QStringLiteral("update:") + idOf(shareModel);
        return shareModel.isNull();
    }

    QSharedPointer<KivoVideoSourceModel> source;
    bool closeAnswer = true;
    QStringList calls;

  private:
    static QString idOf(const TShareModelSharedPointer& share) {
        return share ? share->getID() : QStringLiteral("<null>");
    }
};

}  // namespace sorvel_test
