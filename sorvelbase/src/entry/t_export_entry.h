// The library's exported entry: the host starts, runs and stops the library
// through it.
//
// One object per process (Instance(), created on first call, thread-safe),
// alive until process exit. Every other call runs on the main thread. It owns
// the entry object and the QApplication it created (none when the host owns
// one); the neighbours given to setNeighbours are not owned.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QObject>

#include "entry/sdk_init_status.h"

class KivoEntryNeighbours;
class KivoSorvelEntry;
class ITExportCustomizedUiMgr;
class ITExportMeetingServiceMgr;
class ITExportMeetingSettingMgr;
class QApplication;

namespace sorvel_base {

class __attribute__((visibility("default"))) TExportEntry : public QObject {
    Q_OBJECT

  public:
    struct CreateEntryConfig {
        int id = 0;
        std::string appName;
        std::string dataPath;
        std::string logPath;
        std::string serverDomain;
        std::string mediaCaFile;  // see KivoSorvelEntry::InitConfig
        std::vector<char*> arguments;
    };

    static std::shared_ptr<TExportEntry> Instance();

    // A second call while an entry object exists does nothing.
    void CreateEntry(const CreateEntryConfig& config);
    // For a host that owns its QApplication: creates the entry object only.
    void CreateEntryWithoutAppInstance(const CreateEntryConfig& config);
    void InitEntry(bool, const QString&) {}
    // The event loop's result when this entry created the application, else 0.
    int Exec();
    void DestroyEntry();
    void SubscribeSdkInitState(const std::function<void(const SdkInitStatus&)>& callback);
    int GetSdkInitStatus();
    // The core service's object once the entry exists, else null.
    QObject* CoreService();
    ITExportCustomizedUiMgr* CustomizedUiMgrInner();
    ITExportMeetingServiceMgr* meetingServiceMgr();
    ITExportMeetingSettingMgr* meetingSettingMgr();
    void DisableWindowsInk() {}
    void InstallEntryAsEventFilterToApp();

    // The components outside the library the entry starts (before CreateEntry).
    void setNeighbours(KivoEntryNeighbours* neighbours) { m_neighbours = neighbours; }
    KivoSorvelEntry* entry() const { return m_entry; }

    TExportEntry();
    ~TExportEntry() override;

  signals:
    void exportMgrsReady();

  private:
    void keepArguments(const std::vector<char*>& arguments);

    KivoSorvelEntry* m_entry = nullptr;
    std::vector<std::string> m_argumentTexts;
    std::vector<char*> m_arguments;
    int m_argumentCount = 0;
    std::function<void(const SdkInitStatus&)> m_initStateCallback;
    QApplication* m_application = nullptr;
    KivoEntryNeighbours* m_neighbours = nullptr;
};

}  // namespace sorvel_base
