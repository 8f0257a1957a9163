// Writes the data-centre targets' seed corpus with the library's own
// encoders: datacenter_fuzz_seeds <folder> makes <folder>/<target>/<n>.
// Each target's first byte picks its mode; the seeds name it in Mode().
#include <string>
#include <vector>

#include "base/fuzz/write_seeds.h"
#include "base/string/kivo_strutf8.h"
#include "datacenter/kernel/modules/cloud_disk/kivo_halla_cloud_disk.h"
#include "datacenter/kernel/modules/push/halla_package_coder.h"
#include "datacenter/kernel/request/kivo_body_crypto.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"
#include "datacenter/kernel/settings/kivo_init_param.h"
#include "datacenter/kernel/storage/kivo_halla_local_storage.h"
#include "service.access.general.pb.h"
#include "service.access.message.pb.h"

namespace {

std::string Mode(unsigned char mode, const std::string& rest) {
    // The count form of the constructor keeps a mode of 0 as a real NUL byte; a C string would end
    // there.
    return std::string(1, static_cast<char>(mode)) + rest;
}

// The doubled backslash leaves a JSON escape in the text, so the reply is pure ASCII and its
// reader has to decode the name.
const char kReply[] =
    "{\"ret\":{\"code\":0,\"message\":\"\"},\"data\":{\"room_id\":\"1042\",\"uid\":7,"
    "\"nick_name\":\"M\\u00e4rta\",\"list\":[{\"id\":\"a\"},{\"id\":\"b\"}]}}";

std::vector<std::string> EnvelopeSeeds() {
    // Selector: crypto index + 3 * form (0 as received, 1 cipher, 2 plain).
    std::vector<std::string> seeds;
    for (int index = 0; index < 3; ++index) {
        // Form 0: the selector is the index alone, and the body is already enciphered as a server
        // would send it.
        seeds.push_back(
            Mode(static_cast<unsigned char>(index), KIVO::EncryptJSONBody(kReply, index)));
        // Form 2 is index + 3 * 2, so 7 stands for index 1 with a plain text, which the target
        // enciphers itself.
        seeds.push_back(Mode(static_cast<unsigned char>(index + 6), kReply));
    }
    return seeds;
}

std::vector<std::string> PushSeeds() {
    KIVO::HallaPackageCoder coder;
    protocol::PushMessage message;
    message.set_messageid("m-1");
    message.set_contenttype(protocol::Json);
    message.set_title("Class starts");
    message.set_author("Teacher \"K\"");
    message.set_content("{\"room\":1042}");
    message.set_createtime(1767000000);
    protocol::GetMessageResp pending;
    pending.mutable_ret()->set_code(0);
    *pending.add_msgs() = message;
    *pending.add_msgs() = message;
    protocol::LoginResp login;
    login.mutable_ret()->set_code(0);
    login.mutable_ret()->set_message("ok");
    protocol::HeartBeatResp beat;
    beat.mutable_ret()->set_code(0);

    std::string stream;
    std::shared_ptr<std::string> frame;
    // The pairs only point at the messages above, which must stay alive until the loop has packed
    // them. The logout frame reuses the login body.
    const std::pair<unsigned, const google::protobuf::MessageLite*> frames[] = {
        {protocol::ACCESS_LOGIN, &login},
        {protocol::ACCESS_PUSH_MESSAGE, &message},
        {protocol::ACCESS_GET_MESSAGE, &pending},
        {protocol::HEART_BEAT, &beat},
        {protocol::ACCESS_LOGOUT, &login}};
    for (const auto& [cmd, body] : frames) {
        // 0 means the frame was packed; a message that fails is left out and the rest of the
        // stream stays whole.
        if (coder.PackMessage(cmd, body, &frame) == 0)
            stream += *frame;
    }
    // A frame with an empty body ends the stream, so the reader also meets a length of nothing.
    stream += *coder.Pack(protocol::PING_PONG, std::string());
    // Whole, byte by byte and in odd chunks.
    return {Mode(63, stream), Mode(0, stream), Mode(6, stream),
            Mode(0, *coder.Pack(protocol::ACCESS_PUSH_MESSAGE, message.SerializeAsString()))};
}

std::vector<std::string> LocalFileSeeds() {
    // Selector: hex bit + 2 * form (0 as read, 1 framed cipher, 2 plain).
    KIVO::KivoHallaLocalStorage storage(kivo::strutf8("fuzz-storage-key"));
    const std::string long_content(150, 'k');
    std::vector<std::string> seeds;
    // Two contents, each stored as raw cipher, as hex cipher and as merge content, make six seeds.
    // The second is no JSON at all, just 150 equal letters.
    for (const std::string& content : {std::string(kReply), long_content}) {
        for (unsigned char hex = 0; hex < 2; ++hex) {
            kivo::strutf8 file;
            storage.EncryptContent(kivo::strutf8(content.c_str()), file, hex != 0);
            // The selector equals the hex bit because form 0 adds nothing. The size is passed
            // along since raw cipher may hold NUL bytes, at which a C string would be cut short.
            seeds.push_back(Mode(hex, std::string(file.c_str(), file.size())));
        }
        kivo::strutf8 merged;
        storage.ConvertToMergeContent(kivo::strutf8(content.c_str()), merged);
        // 4 is hex bit 0 plus 2 * 2, the plain form.
        seeds.push_back(Mode(4, std::string(merged.c_str(), merged.size())));
    }
    return seeds;
}

std::vector<std::string> ReplySeeds() {
    // Selector: below 0xEF no transport error, 0xEF a lost body, from 0xF0 an error.
    std::vector<std::string> seeds;
    // Success, several failures and a negative code, each sent once plain and once enciphered,
    // give ten seeds; the three below make thirteen.
    for (int code : {0, 13, 17, 20043, -1}) {
        const std::string reply = "{\"ret\":{\"code\":" + std::to_string(code) +
                                  ",\"message\":\"m\"},\"data\":{\"id\":1}}";
        seeds.push_back(Mode(0, reply));
        // Selector 1 is still below 0xEF, so this too counts as a reply without a transport error.
        seeds.push_back(Mode(1, KIVO::EncryptJSONBody(reply, KIVO::kSorvelGeneralCryptoIndex)));
    }
    // Here the code stands at the top level, with no "ret" object around it.
    seeds.push_back(Mode(0, "{\"code\":0,\"message\":\"ok\"}"));
    seeds.push_back(Mode(0xEF, ""));
    seeds.push_back(Mode(0xF0, kReply));
    return seeds;
}

std::vector<std::string> NoticeSeeds() {
    // Selector: the notice's row in the target's table.
    const std::string share =
        "{\"id\":\"s1\",\"title\":\"Slides\",\"type\":1,\"meta_data\":\"{\\\"page\\\":2}\","
        "\"creator_id\":7,\"creator_name\":\"K\",\"create_time\":1767000000,\"sheet_index\":1}";
    // Shared by the rows that carry a user, alone or within a list, so a field added here reaches
    // all of them.
    const std::string user =
        "{\"seq\":1,\"uid\":7,\"delta\":1,\"nick_name\":\"Bob\",\"mic\":0,"
        "\"camera\":1,\"role\":2}";
    // Row 0 comes twice: with delta 1 it brings a whole share record, with delta -1 just the id of
    // the one to drop. The row numbers must follow the target's table; if that is reordered, the
    // seeds still load but reach other readers.
    return {
        Mode(0, "{\"seq\":1,\"delta\":1,\"change_list\":[" + share +
                    "],\"cur_share\":{\"id\":\"s1\"},\"operator_uid\":7,\"operator_name\":\"K\"}"),
        Mode(0, "{\"seq\":2,\"delta\":-1,\"change_list\":[{\"id\":\"s1\"}],\"reason\":1}"),
        Mode(1, "{\"seq\":1,\"id\":\"s1\",\"operator_uid\":7,\"operator_name\":\"K\"}"),
        Mode(2, "{\"seq\":1,\"id\":\"s1\",\"video_play_state\":2}"),
        Mode(3, "{\"online_num\":3,\"users\":[" + user + "]}"),
        Mode(4, user),
        Mode(5, "{\"seq\":1,\"status\":1,\"locked\":1,\"room_mode\":2}"),
        Mode(6, "{\"result\":0}"),
        Mode(9, "{\"online_num\":3,\"users\":[" + user + "]}"),
        Mode(14, "{\"seq\":1,\"list\":[" + user + "]}"),
        Mode(21, "{\"result\":5}"),
    };
}

std::vector<std::string> RecordSeeds() {
    // One object that every record reader finds something in.
    const std::string folder =
        "{\"file_id\":\"f1\",\"parent_file_id\":\"\",\"file_name\":\"Term\",\"file_type\":" +
        std::to_string(KIVO::KivoHallaCloudDisk::kFolderType) + "}";
    // Its parent is "f1", the id of the folder above, so the two form a small tree when listed
    // together.
    const std::string file =
        "{\"file_id\":\"d1\",\"parent_file_id\":\"f1\",\"file_name\":\"a.pdf\",\"file_type\":2,"
        "\"file_size\":1024,\"creator_id\":7,\"status\":1,\"is_ppt_animation\":true}";
    // No selector is put in front here: the JSON text is the whole seed. The first object mixes
    // the fields of many records and gives creator_id as text, while the file entry has it as a
    // number. The second lists the same folder twice, a duplicate id.
    return {
        "{\"room_id\":\"1042\",\"room_mode\":2,\"locked\":1,\"speaker_uid\":-1,\"uid\":7,"
        "\"nick_name\":\"M\\u00e4rta\",\"role\":2,\"camera\":0,\"login_timestamp\":1767000000,"
        "\"id\":\"s1\",\"title\":\"Slides\",\"type\":1,\"meta_data\":\"{}\",\"creator_id\":\"7\","
        "\"creator_name\":\"K\",\"company_name\":\"School\",\"settings\":{\"enable_host_cam\":1,"
        "\"recording_policy\":\"{\\\"automatic_recording\\\":1}\"},\"list\":[" +
            folder + "," + file + "]}",
        "{\"list\":[" + folder + "," + folder + "]}",
    };
}

std::vector<std::string> SettingsSeeds() {
    // Selector: 0 preference, 1 application information, 2 signature body,
    // 3 signature plain text, 4 last user's details.
    const std::string signature = "{\"app_signature\":\"00ff10ab\"}";
    // The same signature is given enciphered for selector 2 and plain for selector 3, so the
    // second reaches the JSON reader without passing the cipher. Selector 4 also comes twice, with
    // a numeric user id and with one that is no number.
    return {
        Mode(0,
             "{\"root_domain\":\"example.test\",\"req_freq\":45,\"host\":{\"main\":"
             "\"https://{name}.example.test\"},\"pref\":{\"cam_encode_w\":640,"
             "\"cam_encode_h\":360,\"audio_device_mode\":2,\"limited_courseware_count\":5,"
             "\"jump_domain\":\"j.example.test\"},\"unifydispatch2\":{\"enable\":2,"
             "\"quic\":\"q.example.test\",\"http\":\"h.example.test\"},"
             "\"advertising\":{\"on\":1}}"),
        Mode(1,
             "{\"device_name\":\"desk\",\"imei\":\"1\",\"mac\":\"aa:bb:cc:dd:ee:ff\","
             "\"distribution_number\":\"42\"}"),
        Mode(2, KIVO::EncryptJSONBody(signature, KIVO::kSorvelGeneralCryptoIndex)),
        Mode(3, signature),
        Mode(4,
             "{\"company_id\":3,\"ct1\":\"t1\",\"user_id\":\"7\",\"local_def_user_id\":"
             "\"21767000000001\",\"local_def_user_name\":\"Guest\",\"local_def_user_role\":32}"),
        Mode(4, "{\"local_def_user_id\":\"a_b\",\"local_def_user_name\":\"N\"}"),
    };
}

std::vector<std::string> RoomFamilySeeds() {
    // Selector: the row (twelve of them) below 192, an error from there, 0xFF a lost body.
    constexpr int kRows = 12;
    const std::string folder =
        "{\"file_id\":\"f1\",\"parent_file_id\":\"\",\"file_name\":\"Term\",\"file_type\":" +
        std::to_string(KIVO::KivoHallaCloudDisk::kFolderType) + "}";
    // One data object serves all rows: it holds fields for several kinds of reply, and a row's
    // reader picks those it knows.
    const std::string data =
        "{\"room_id\":\"1042\",\"uid\":7,\"nick_name\":\"M\\u00e4rta\",\"role\":1,"
        "\"key_role_list\":[{\"uid\":7}],\"key_role_list_seq\":2,\"raised_hand_list\":[],"
        "\"attendee_list\":[{\"uid\":7,\"role\":1}],\"attendee_list_seq\":1,\"online_num\":1,"
        "\"share_list\":[{\"id\":\"s1\",\"type\":1}],\"share_list_seq\":1,\"id\":\"s1\","
        "\"list\":[" +
        folder + "]}";
    std::vector<std::string> seeds;
    for (int row = 0; row < kRows; ++row) {
        // Three codes, each plain and enciphered, plus one error seed make 7 seeds a row; with the
        // lost body at the end that is 12 * 7 + 1 = 85.
        for (int code : {0, 13, 20043}) {
            const std::string reply = "{\"ret\":{\"code\":" + std::to_string(code) +
                                      ",\"message\":\"m\"},\"data\":" + data + "}";
            seeds.push_back(Mode(static_cast<unsigned char>(row), reply));
            seeds.push_back(
                Mode(static_cast<unsigned char>(row),
                     KIVO::EncryptJSONBody(reply, KIVO::kSorvelGeneralCryptoIndex)));
        }
        // 16 * 12 is 192, where the errors begin. As a multiple of the row count it leaves the row
        // readable: row 5 becomes 197, and 197 % 12 is 5. The highest, 203, stays clear of 0xFF.
        seeds.push_back(Mode(static_cast<unsigned char>(row + 16 * kRows), kReply));
    }
    seeds.push_back(Mode(0xFF, ""));
    return seeds;
}

std::vector<std::string> ServiceSeeds(const std::string& folder) {
    // Selector: the row (preference fetch, update check, client report).
    KIVO::KivoHallaSettings settings;
    KIVO::tagInitParam param;
    param.strAppVersion = "3.2.1";
    param.strAppDataFolder = folder;
    // Without a working store there is no key to encipher with, so the list stays empty.
    if (!settings.Init(param))
        return {};
    const std::string preference =
        "{\"req_freq\":60,\"pref\":{\"cam_encode_w\":640,\"cam_encode_h\":360}}";
    kivo::strutf8 file;
    // The store must come from the initialised settings, because a file enciphered under another
    // key would not be read back as a preference.
    settings.GetLocalStorage()->EncryptContent(kivo::strutf8(preference.c_str()), file, true);
    const std::string update =
        "{\"ret\":{\"code\":0},\"target_version\":\"4.0.0\",\"dl_file\":"
        "\"https://dl.example.test/a.pkg\",\"upd_pkg_hash\":\"ab12\"}";
    // The preference is given both as the stored cipher and as plain text, and the client report
    // once enciphered with code 13 and once plain with code 0.
    return {Mode(0, std::string(file.c_str(), file.size())), Mode(0, preference), Mode(1, update),
            Mode(2, KIVO::EncryptJSONBody("{\"ret\":{\"code\":13}}", 1)),
            Mode(2, "{\"ret\":{\"code\":0}}")};
}

}  // namespace

int main(int argc, char** argv) {
    // These generators take no argument and so fit the shared table. ServiceSeeds needs a folder
    // and is written separately below.
    const int written = kivo_fuzz::RunSeedTool(argc, argv,
                                               {{"body_envelope_fuzzer", EnvelopeSeeds},
                                                {"push_frame_fuzzer", PushSeeds},
                                                {"local_file_fuzzer", LocalFileSeeds},
                                                {"reply_reader_fuzzer", ReplySeeds},
                                                {"room_notice_fuzzer", NoticeSeeds},
                                                {"room_record_fuzzer", RecordSeeds},
                                                {"room_family_reply_fuzzer", RoomFamilySeeds},
                                                {"settings_fuzzer", SettingsSeeds}});
    // Must come before argv[1] is used: a non-zero result ends the program here and becomes its
    // exit code.
    if (written != 0)
        return written;
    // The preference file is enciphered under the settings store's key,
    // which needs a folder of its own.
    const std::string folder = std::string(argv[1]) + "-settings";
    // WriteSeeds reports success as true, which is turned into the exit code 0.
    return kivo_fuzz::WriteSeeds(argv[1], "service_reply_fuzzer", ServiceSeeds(folder)) ? 0 : 1;
}
