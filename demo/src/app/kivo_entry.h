// The demo program's entry object: the facade's SDK-level listener and the
// owner of the pre-meeting manager, which it starts once the facade reports
// a successful start. Main thread.
#pragma once

#include <memory>

#include <QObject>

#include "kivo_halla/kivo_halla.h"

class KivoPreMeetingMgr;
class KivoSingleStart;
class QErrorMessage;

class KivoEntry : public QObject, public kivo_halla::KivoHallaNotify {
    Q_OBJECT

  public:
    KivoEntry();
    ~KivoEntry() override;

    void onInit(kivo_halla::KivoHallaError error) override;
    void onUploadLog(kivo_halla::KivoHallaError error) override;

    KivoPreMeetingMgr* preMeetingMgr() const { return m_preMeetingMgr; }
    QErrorMessage* errorMessage() const { return m_error; }
    // The profile this client holds; null before the start or after the stop.
    KivoSingleStart* singleStart() const { return m_singleStart.get(); }
    void setSingleStart(std::unique_ptr<KivoSingleStart> singleStart);

  private:
    KivoPreMeetingMgr* m_preMeetingMgr;
    QErrorMessage* m_error = nullptr;
    std::unique_ptr<KivoSingleStart> m_singleStart;
};

// kivoHallaDemoStart's answer when another client runs on the same profile:
// it was asked to come to the front (or the user was told it runs).
constexpr int kKivoDemoAlreadyRuns = 2;

// The program's start: settings file, the profile (a later start of a
// profile another client holds ends with kKivoDemoAlreadyRuns), data-centre
// hosts, facade start with `entry` as its listener. 1 when the settings file
// is refused (the message went to standard error), else 0.
int kivoHallaDemoStart(int argc, char** argv, KivoEntry* entry);
// The facade's stop and the listener's removal.
void kivoHallaDemoStop(KivoEntry* entry);
// The program: start, event loop, stop. Returns the event loop's result (or
// 1 when the settings file is refused, 0 when another client runs).
int kivoHallaDemoMain(int argc, char** argv);
