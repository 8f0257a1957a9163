// Writes the in-room library's targets' seed corpus with the library's own
// writers: sorvelbase_fuzz_seeds <folder> makes <folder>/<target>/<n>.
#include <string>
#include <vector>

#include <QUrl>
#include <QUrlQuery>
#include <QVariantList>
#include <QVariantMap>

#include "managers/in_room/logic/record/local/recorder_messages.h"
#include "platform/sdk_engine/kivo_json_text.h"
#include "sorvelbase/fuzz/seed_files.h"

namespace {

std::string Url(const QString& host, const QList<QPair<QString, QString>>& items) {
    QUrl url;
    url.setScheme("kivo");
    url.setHost(host);
    QUrlQuery query;
    query.setQueryItems(items);
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded).toStdString();
}

// Makes two seeds of one URL and two of a pair joined by a newline. Each pair puts a well-filled
// URL first and an odd one second: an rn that is not all digits, then a login with an empty token.
std::vector<std::string> LaunchUrlSeeds() {
    const std::string login = Url("login", {{"token", "tk-9f8e7d"}, {"lang", "zh"},
                                            {"sign", "1400000001"}, {"biz", "2"},
                                            {"attendType", "4"}});
    // This 20-digit value exceeds the signed 64-bit maximum of 9223372036854775807 but still fits
    // an unsigned 64-bit integer.
    const std::string join = Url("quickjoin", {{"rn", "12345678901234567890"}});
    return {login, join, login + "\n" + Url("quickjoin", {{"rn", "12a"}}),
            join + "\n" + Url("login", {{"token", ""}})};
}

std::vector<std::string> RecorderMessageSeeds() {
    using namespace recorder_messages;
    const unsigned char samples[] = {1, 2, 3, 4};
    // The empty braces value-initialise the struct; a plain struct declared without them would
    // carry indeterminate bytes into the seed.
    KIVO::STRATA::KivoAudioFrameParam param{};
    return {controlMessage(kRecordState, 1, 7), controlMessage(kRecordError, -3),
            controlMessage(kStop, 0), audioFrame(5, param, samples, sizeof(samples))};
}

// One answer of the listing: `count` entries from file `first` on.
std::string ListingAnswer(int first, int count) {
    QVariantList list;
    // The range is half-open, so ListingAnswer(20, 3) yields f-20, f-21 and f-22 with file types
    // 0, 3 and 0, and a count of 0 yields an empty list. Pages whose ranges do not overlap
    // therefore share no file_id.
    for (int i = first; i < first + count; ++i)
        list.append(QVariantMap{{"file_id", QString("f-%1").arg(i)},
                                {"file_name", QString("File %1.pdf").arg(i)},
                                {"file_type", i % 2 ? 3 : 0},
                                {"status", 16},
                                {"parent_file_id", "root"}});
    const QVariantMap answer{{"ret", QVariantMap{{"code", 0}}},
                             {"data", QVariantMap{{"list", list}}}};
    return KivoGateway::toJsonText(answer).toStdString();
}

// A newline separates the answers inside one seed. The first seed lists 23 distinct files, 20 and
// then 3. The failure text is written by hand because ListingAnswer can only produce code 0 with a
// data member.
std::vector<std::string> CloudDiskListingSeeds() {
    // Two pages; one page repeated by a service that ignores paging; a
    // failure after a full page.
    return {ListingAnswer(0, 20) + "\n" + ListingAnswer(20, 3), ListingAnswer(0, 20),
            ListingAnswer(0, 20) + "\n{\"ret\":{\"code\":500}}"};
}

// The server's push texts: a conference notice, a block, a kick-out for a
// room, and an element without an ID before a good one.
std::vector<std::string> PushMessageSeeds() {
    // The content is serialised first and stored as a string, so the outer serialisation escapes
    // it: a message holds JSON text inside JSON, not a nested object.
    const auto message = [](const QString& id, int type, const QVariantMap& content) {
        return QVariantMap{{"message_id", id},
                           {"content_type", type},
                           {"content", QString::fromUtf8(KivoGateway::toJsonText(content))}};
    };
    const QVariantList notice{message("m-1", 10001, {{"title", "Weekly"},
                                                    {"conference_id", "c-7"},
                                                    {"data", "<b>9:00</b>"},
                                                    {"status", 2}})};
    const QVariantList block{message("m-2", 10003, {{"end_time", "2026-12-30"},
                                                   {"block_type", 1}})};
    // The conference_id is a number here but a string in the notice above, so the corpus holds
    // both forms.
    const QVariantList kick{message("m-3", 10006, {{"conference_id", 123456789}})};
    // The first element is built without the lambda, which would add a message_id; it has no
    // content either.
    const QVariantList mixed{QVariantMap{{"content_type", 10007}},
                             message("m-4", 10005, {})};
    std::vector<std::string> seeds;
    // Each list is serialised whole, so even a single message stays wrapped in an array.
    for (const QVariantList& list : {notice, block, kick, mixed})
        seeds.push_back(KivoGateway::toJsonText(list).toStdString());
    return seeds;
}

}  // namespace

// All the seeds are built before seedToolMain is entered. Each key becomes a folder name, so it
// has to match its target's name.
int main(int argc, char** argv) {
    return kivo_fuzz::seedToolMain(argc, argv,
                                   {{"launch_url_fuzzer", LaunchUrlSeeds()},
                                    {"recorder_message_fuzzer", RecorderMessageSeeds()},
                                    {"cloud_disk_listing_fuzzer", CloudDiskListingSeeds()},
                                    {"push_message_fuzzer", PushMessageSeeds()}});
}
