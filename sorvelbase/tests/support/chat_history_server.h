// The "/im" side of chat tests: message records in the gateway's wire form
// and a history server that answers "/im/get_history_message" from a set of
// message IDs. Only for the programs under tests/gateway (they have the
// scripted modules).
#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/sdk_engine/tests/scripted_modules.h"

namespace sorvel_test {

inline QJsonObject jsonObjectOf(const std::string& text) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

// Message `id` from `uid` with the text "m<id>"; `extra` members follow
// (each starting with ",").
inline std::string chatRecord(qint64 id, qint64 uid = 7, const std::string& extra = "") {
    return "{\"message_id\":" + std::to_string(id) + ",\"uid\":" + std::to_string(uid) +
           ",\"message_content\":\"m" + std::to_string(id) + "\"" + extra + "}";
}

// A history reply's data: the records of `ids`, in that order.
inline std::string historyPage(const std::vector<qint64>& ids) {
    std::string list;
    for (qint64 id : ids)
        list += (list.empty() ? "" : ",") + chatRecord(id);
    return "{\"message_list\":[" + list + "]}";
}

// A server holding `ids` (any order): a page is the `count` largest IDs
// below the request's offset (the largest of all when it is 0).
inline sdk_engine_test::ScriptedModules::Answer historyServerOf(std::vector<qint64> ids) {
    std::sort(ids.rbegin(), ids.rend());
    return [ids](const std::string& params) {
        const QJsonObject request = jsonObjectOf(params);
        const auto offset = static_cast<qint64>(request.value("offset").toDouble());
        const auto count = static_cast<size_t>(request.value("count").toInt());
        std::vector<qint64> page;
        for (qint64 id : ids) {
            if ((offset == 0 || id < offset) && page.size() < count)
                page.push_back(id);
        }
        return sdk_engine_test::ScriptedModules::reply(0, historyPage(page));
    };
}

}  // namespace sorvel_test
