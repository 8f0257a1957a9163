// Writes the gateway manager's reader targets' seed corpus with the wire
// writer: sdk_engine_fuzz_seeds <folder> makes <folder>/<target>/<n>, each
// seed its row's index byte and then a reply or notification text whose
// data carries the members the readers look for.
#include <string>
#include <vector>

#include <QVariantList>
#include <QVariantMap>

#include "platform/sdk_engine/fuzz/reply_rows.h"
#include "platform/sdk_engine/kivo_json_text.h"
#include "sorvelbase/fuzz/seed_files.h"

namespace {

QVariantMap member(qint64 uid, const QString& name) {
    // The LL suffix gives QVariant a 64-bit value; 1700000000000 does not fit in 32 bits.
    return {{"uid", uid},           {"nick_name", name},   {"role", 1},
            {"camera", 2},          {"mic", 1},            {"can_share", 2},
            {"can_draw", 1},        {"wait", 1},           {"login_timestamp", 1700000000000LL},
            {"allow_chat", 2},      {"onstage_state", 2},  {"onstage_timestamp", 1700000000123LL}};
}

QVariantMap share(qint64 id) {
    // creator_id is 2^53 + 1, the first whole number a double cannot hold: a path through double
    // would turn ...993 into ...992. The title and the creator's name carry multi-byte UTF-8,
    // written as hex escapes so the source file's encoding does not matter.
    return {{"id", id},
            {"type", 1},
            {"title", "Lesson \xe2\x80\x94 1.pdf"},
            {"creator_id", 9007199254740993LL},
            {"creator_name", "M\xc3\xa4rta"},
            {"create_time", 1700000000000LL},
            {"video_play_state", 2},
            {"sheet_index", 3},
            {"meta_data", QVariantMap{{"file_id", "f-1"}, {"page", 2}}}};
}

QVariantMap file(const QString& id, bool folder) {
    // The folder flag changes the name, the type and the animation member together; the rest is
    // the same for both kinds. file("a", true) gives "Folder", type 0, no animation and the
    // document ID "d-a".
    return {{"file_id", id},           {"file_name", folder ? "Folder" : "Slides.pptx"},
            {"file_size", 123456789},  {"file_type", folder ? 0 : 3},
            {"parent_file_id", "root"}, {"status", 16},
            {"create_timestamp", 1700000000},  {"kivodocs_file_id", "d-" + id},
            {"is_ppt_animation", !folder}};
}

// One data object with the members of every reader, so each row's seed
// reaches its reader's fields.
QVariantMap richData() {
    // Starting from a member record puts one user's fields at the top level, for readers that take
    // a single user straight from the data. insert() replaces an existing key, so a key added
    // below must not repeat one of member()'s; none does now. The quotes in the name make the
    // writer escape them.
    QVariantMap data = member(7, "Ann \"host\"");
    // The names cover a plain text, one with a line break that JSON must escape, and an empty one.
    const QVariantList members = {member(7, "Ann"), member(8, "Bo\n"), member(9, "")};
    data.insert("attendee_list", members);
    // The same three records go in under both list names, so a reader finds them whichever key it
    // looks for.
    data.insert("users", members);
    data.insert("list", QVariantList{file("a", true), file("b", false)});
    data.insert("share_list", QVariantList{share(1), share(2)});
    data.insert("id", 1);
    data.insert("server_room_id", "srv-1042");
    data.insert("key", "last_room");
    data.insert("value", "1042");
    data.insert("valid", true);
    data.insert("status", 2);
    data.insert("status_ch_time", 1700000000000LL);
    data.insert("allow_turn_on_mic", 2);
    data.insert("allow_turn_on_camera", 1);
    data.insert("locked", 2);
    data.insert("room_mode", 1);
    data.insert("speaker_uid", 8);
    data.insert("sync_video_layout", 2);
    data.insert("video_layout_type", 3);
    data.insert("message_list",
                QVariantList{QVariantMap{{"message_id", "m-1"},
                                         {"message_type", 1},
                                         {"message_category", 1},
                                         {"message_content", "hello \xe4\xbd\xa0\xe5\xa5\xbd"},
                                         {"msg_seq", 12},
                                         {"timestamp", 1700000000},
                                         {"uid", 8},
                                         {"nick_name", "Bo"},
                                         {"role", 2},
                                         {"target_uid", 0}}});
    data.insert("count", 1);
    data.insert("offset", 0);
    data.insert("target_text", "bonjour");
    data.insert("user_sig", "sig");
    data.insert("reason", 101);
    data.insert("custom_msg", "bye");
    data.insert("operator_uid", 7);
    data.insert("operator_name", "Ann");
    data.insert("room_id", "1042");
    // The attend reply's four objects.
    data.insert("app_info", QVariantMap{{"docs_init_token", "t"}});
    data.insert("room", QVariantMap{{"room_type", 1},
                                    {"room_id", "1042"},
                                    {"subject", "Weekly"},
                                    {"start_time", 1700000000000LL},
                                    {"host_name", "Ann"}});
    // This object repeats keys of the top level, but as a map of its own it leaves them alone:
    // "wait" is 2 here and stays 1 outside.
    data.insert("user", QVariantMap{{"uid", 7}, {"nick_name", "Ann"}, {"role", 1}, {"wait", 2}});
    data.insert("configs", QVariantMap{{"allow_open_self_camera", true},
                                       {"camera_resolution_level", 2},
                                       {"max_upload_file_size", 104857600},
                                       {"record_mode", 1},
                                       {"im_type", 2},
                                       {"waiting_handling", 1}});
    return data;
}

std::string Text(const QVariantMap& value) {
    return KivoGateway::toJsonText(value).toStdString();
}

// Gives one successful reply per row, in table order, and then a single refused one.
std::vector<std::string> ReplySeeds() {
    std::vector<std::string> seeds;
    const auto& rows = kivo_fuzz::replyRows();
    const QVariantMap data = richData();
    for (size_t i = 0; i < rows.size(); ++i) {
        // The count-and-character constructor yields one byte even for index 0, where a C string
        // would be empty. An index above 127 may be a negative char, yet the target reads the same
        // byte back unsigned: 200 is stored as 0xC8 and read as 200. One byte can address rows 0
        // to 255.
        const std::string index(1, static_cast<char>(i));
        seeds.push_back(index + Text({{"ret", QVariantMap{{"code", 0}}}, {"data", data}}));
    }
    // A refusal with an error code, a message and no data object, placed behind index 0, so the
    // corpus also holds a reply that is not a success.
    seeds.push_back(std::string(1, '\0') +
                    Text({{"ret", QVariantMap{{"code", 40001}, {"message", "denied"}}}}));
    return seeds;
}

std::vector<std::string> NotifySeeds() {
    std::vector<std::string> seeds;
    const QVariantMap data = richData();
    // A notification has no "ret" part, so the text is just the data object, the same shape the
    // notification target writes back. The index comes from the table that target uses, which
    // keeps seed and class matched.
    for (size_t i = 0; i < kivo_fuzz::notifyRows().size(); ++i)
        seeds.push_back(std::string(1, static_cast<char>(i)) + Text({{"data", data}}));
    return seeds;
}

}  // namespace

int main(int argc, char** argv) {
    // The names are the target folders the seeds are sorted into. Both lists are built as
    // arguments, before seedToolMain looks at the command line. After a change to the row tables
    // the seeds have to be written again, as their first bytes follow the row order.
    return kivo_fuzz::seedToolMain(argc, argv,
                                   {{"gateway_reply_fuzzer", ReplySeeds()},
                                    {"gateway_notify_fuzzer", NotifySeeds()}});
}
