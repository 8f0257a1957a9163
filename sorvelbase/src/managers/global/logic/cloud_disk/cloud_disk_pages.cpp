/*
 * Takes in one page of a folder listing at a time and judges from what it held whether to ask for
 * another.
 */
#include "managers/global/logic/cloud_disk/cloud_disk_pages.h"

#include <QJsonObject>

#include "common/log/log_stream.h"

namespace sorvel {
namespace global {
namespace mgr {

bool CloudDiskPages::add(const QJsonArray& page) {
    ++m_pages;
    bool brought = false;
    for (const QJsonValue& value : page) {
        const QJsonValue id = value.toObject().value(QStringLiteral("file_id"));
        if (!id.isString()) {
            HALLA_WARNING << "cloud disk listing: an entry without a file ID is left out";
            continue;
        }
        if (m_seen.contains(id.toString()))
            continue;
        m_seen.insert(id.toString());
        m_entries.append(value);
        brought = true;
    }
    // Counts the raw page, dropped entries included: 20 entries with one new ID ask for more, 19
    // new ones do not.
    return page.size() >= kPageSize && brought && m_pages < kMaxPages;
}

}  // namespace mgr
}  // namespace global
}  // namespace sorvel
