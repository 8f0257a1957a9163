// Result operations of the conference requests and of the conference
// operations this library does not send.
#include "datacenter/kernel/modules/room/kivo_halla_conference.h"
#include "datacenter/kernel/modules/room/room_older_callback_forms.h"
#include "datacenter/kernel/modules/room/room_older_slot_call.h"
#include "datacenter/kernel/result/kivo_result_map.h"

namespace KIVO {

using room_older::CallSlot;
using room_older::PrintResult;

void KivoHallaConference::NotifyEndConferenceCallback(unsigned seq, int code) {
    NotifyCode(__func__, kKivoHallaCallbackEndConference, seq, code);
}

void KivoHallaConference::NotifyGetScheduleCallback(unsigned seq,
                                                    int code,
                                                    const unsigned long long* timestamps,
                                                    unsigned count) {
    if (!timestamps)
        count = 0;
    if (DeliverPending(seq, [&] {
            return PrintResult(TransTimestampsFromStructToVMAP(code, timestamps, count));
        })) {
        return;
    }
    CallSlot<kivo_halladc_room_timestamps_func>(kKivoHallaCallbackGetSchedule, __func__, seq, code,
                                                timestamps, count);
}

void KivoHallaConference::NotifyQuitConferenceCallback(unsigned seq, int code) {
    NotifyCode(__func__, kKivoHallaCallbackQuitConference, seq, code);
}

void KivoHallaConference::NotifyGetAttendStatusCallback(unsigned seq,
                                                        int code,
                                                        const std::string& text) {
    NotifyText(__func__, kKivoHallaCallbackGetAttendStatus, seq, code, text);
}

void KivoHallaConference::NotifyQueryStatusCallback(unsigned seq,
                                                    int code,
                                                    int conferenceStatus,
                                                    int lockStatus) {
    if (DeliverPending(seq, [&] {
            VariantMap result = BuildRetJson(code);
            result["conStatus"] = conferenceStatus;
            result["lockStatus"] = lockStatus;
            return PrintResult(result);
        })) {
        return;
    }
    CallSlot<kivo_halladc_room_status_func>(kKivoHallaCallbackQueryStatus, __func__, seq, code,
                                            conferenceStatus, lockStatus);
}

void KivoHallaConference::NotifySetAssistantCallback(unsigned seq, int code) {
    NotifyCode(__func__, kKivoHallaCallbackSetAssistant, seq, code);
}

void KivoHallaConference::NotifyGetAssistantsCallback(unsigned seq,
                                                      int code,
                                                      const std::string& text) {
    NotifyText(__func__, kKivoHallaCallbackGetAssistants, seq, code, text);
}

void KivoHallaConference::NotifyLockConferenceCallback(unsigned seq, int code) {
    NotifyCode(__func__, kKivoHallaCallbackLockConference, seq, code);
}

void KivoHallaConference::NotifyUnlockConferenceCallback(unsigned seq, int code) {
    NotifyCode(__func__, kKivoHallaCallbackUnlockConference, seq, code);
}

void KivoHallaConference::NotifyCreateConferenceCallback(unsigned seq,
                                                         int code,
                                                         const std::string& text) {
    NotifyText(__func__, kKivoHallaCallbackCreateConference, seq, code, text);
}

void KivoHallaConference::NotifyUpdateConferenceCallback(unsigned seq,
                                                         int code,
                                                         const std::string& text) {
    NotifyText(__func__, kKivoHallaCallbackUpdateConference, seq, code, text);
}

void KivoHallaConference::NotifyGetConferenceInfomationCallback(unsigned seq,
                                                                int code,
                                                                const std::string& text) {
    NotifyText(__func__, kKivoHallaCallbackGetConferenceInfomation, seq, code, text);
}

void KivoHallaConference::NotifyQueryConferenceCallback(unsigned seq,
                                                        int code,
                                                        const std::string& text) {
    NotifyText(__func__, kKivoHallaCallbackQueryConference, seq, code, text);
}

void KivoHallaConference::NotifyCancelConferenceCallback(unsigned seq, int code) {
    NotifyCode(__func__, kKivoHallaCallbackCancelConference, seq, code);
}

void KivoHallaConference::NotifyGetConferencePasswordCallback(unsigned seq,
                                                              int code,
                                                              const std::string& text) {
    NotifyText(__func__, kKivoHallaCallbackGetConferencePassword, seq, code, text);
}

void KivoHallaConference::NotifyOverClassCallback(unsigned seq, int code) {
    NotifyCode(__func__, kKivoHallaCallbackOverClass, seq, code);
}

}  // namespace KIVO
