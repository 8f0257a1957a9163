// The SDK's entry point: one object per process that starts the in-room
// library inside the host (it creates the QApplication), runs its event
// loop, stops it, and hands out the in-room service and the room settings.
//
// Order of use: instance(), installNotify, init, exec, uninit, removeNotify.
// Everything runs on the host's main thread; listeners are called there,
// from the event loop exec() runs. Listeners are not owned.
#pragma once

#include "kivo_halla/k_string.h"
#include "kivo_halla/kivo_halla_api.h"
#include "kivo_halla/kivo_halla_error.h"

namespace kivo_halla {

class KivoInRoomService;
class KivoRoomSettings;
class KivoPedalyxPrivate;

struct KIVO_HALLA_API KivoInitConfig {
    char** argv = nullptr;
    int argc = 0;   // entries of argv; a negative count is read as 0
    int appID = 0;  // application ID handed to the in-room library
};

class KIVO_HALLA_API KivoHallaNotify {
  public:
    // 0 when the library started, 4000001 when it failed.
    virtual void onInit(KivoHallaError error) = 0;
    // 0 when the logs were uploaded, 4000006 otherwise.
    virtual void onUploadLog(KivoHallaError error) = 0;

  protected:
    ~KivoHallaNotify() = default;
};

class KIVO_HALLA_API KivoHalla {
  public:
    // Created once (thread-safe), never null.
    static KivoHalla* instance();

    KivoHalla(const KivoHalla&) = delete;
    KivoHalla& operator=(const KivoHalla&) = delete;
    ~KivoHalla();

    // Null and duplicates are ignored; the listener installed last is called first.
    void installNotify(KivoHallaNotify* notify);
    void removeNotify(KivoHallaNotify* notify);

    // Returns at once; the result reaches onInit from the event loop.
    void init(const KivoInitConfig& config);
    // A JSON object replaces the stored configuration (keys "domain",
    // "data_path", "log_path" and "media_ca_file", the PEM authorities file
    // the engine's media URLs chain to, read by the next init); anything else
    // is ignored. Returns 0 when stored, 1 otherwise.
    int setAdvancedConfig(const KString& json);
    // The event loop's exit code; 0 when init created no application.
    int exec();
    void uninit();

    KString deviceID();
    KString version();
    void uploadLog(const KString& description);

    // The in-room library's interface language ("zh_CN", "zh_TW", "en", "ja"
    // or "ko"), which the host's own windows take on so that nothing mixes;
    // empty before init and after uninit. It changes only at a restart.
    KString language();
    // True once a language was chosen that only a new start loads: the
    // program then starts again by itself as it ends. False before init.
    bool restartsForNewLanguage();
    // Shows the in-room library's settings window (where, outside a room, the
    // language is chosen); nothing before init and after uninit.
    void showSettingsWindow();

    // Null before init and after uninit.
    KivoInRoomService* inRoomService();
    KivoRoomSettings* roomSettings();

  private:
    KivoHalla();
    friend class KivoPedalyxPrivate;
    KivoPedalyxPrivate* d;
};

}  // namespace kivo_halla
