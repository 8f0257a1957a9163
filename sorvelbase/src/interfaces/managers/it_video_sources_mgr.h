// The room's video sources (in-meeting context, interface ID
// "Sorvel.ITVideoSourcesMgr"): one source per member who should be seen,
// plus a large class's host placeholder. The implementation's signal
// videoSourcesChanged() follows any change of the set, its order or content;
// receivers read videoSources() again. Main thread.
#pragma once

#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>

class KivoVideoSourceModel;

class ITVideoSourcesMgr {
  public:
    // Highest weight first; equal weights in no defined order.
    virtual QList<QSharedPointer<KivoVideoSourceModel>> videoSources() const = 0;
    virtual bool isVideoSourcesEmpty() const = 0;
    virtual int videoSourceCount() const = 0;
    // Null for an unknown ID.
    virtual QSharedPointer<KivoVideoSourceModel> query(const QString& userId) const = 0;

  protected:
    ~ITVideoSourcesMgr() = default;
};

Q_DECLARE_INTERFACE(ITVideoSourcesMgr, "Sorvel.ITVideoSourcesMgr")
