// libFuzzer target of a cloud-disk folder's listing, gathered page by page:
// the input is the service's answers, one a line, read by the gateway
// manager's listing reader and handed to the pages as the manager does; the
// answers repeat while more pages are asked for. The gathering ends within
// its page limit, and what it keeps is every first entry of a text file ID,
// in order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include "managers/global/logic/cloud_disk/cloud_disk_pages.h"
#include "platform/sdk_engine/cloud_disk/kivo_cloud_disk_responses.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using sorvel::global::mgr::CloudDiskPages;
    const QStringList answers = QString::fromUtf8(reinterpret_cast<const char*>(data),
                                                  static_cast<int>(size))
                                    .split(QLatin1Char('\n'));
    CloudDiskPages pages;
    QJsonArray expected;
    QSet<QString> seen;
    for (int asked = 0;; ++asked) {
        if (pages.nextPage() != asked || asked >= CloudDiskPages::kMaxPages)
            std::abort();
        KivoGateway::ListFilesResponse response;
        if (!response.fromResponse(answers[asked % answers.size()]) ||
            response.errorCode() != 0)
            break;
        const QJsonArray page = response.fileListJson();
        for (const QJsonValue& entry : page) {
            const QJsonValue id = entry.toObject().value("file_id");
            if (id.isString() && !seen.contains(id.toString())) {
                seen.insert(id.toString());
                expected.append(entry);
            }
        }
        const bool more = pages.add(page);
        if (more && page.size() < CloudDiskPages::kPageSize)
            std::abort();
        if (!more)
            break;
    }
    if (pages.entries() != expected)
        std::abort();
    return 0;
}
