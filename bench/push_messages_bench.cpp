// A 200-element push message list through the push manager's parse and
// dispatch (content types without an action, so only parsing and the type
// switch run; log lines go nowhere) against RapidJSON walking the same list
// with a content_type switch and parsing each element's content the same way.
#include <benchmark/benchmark.h>

#include "qt_benchmark_main.h"

#include <string>

#include <QString>
#include <rapidjson/document.h>

#include "common/log/log_channels.h"
#include "old_controllers/push/kivo_push_manager.h"

namespace {

constexpr int kElements = 200;

std::string messageList() {
    std::string text = "[";
    for (int i = 0; i < kElements; ++i) {
        if (i > 0)
            text += ",";
        text += "{\"message_id\":\"m" + std::to_string(i) +
                "\",\"content_type\":" + std::to_string(10009 + i % 3) +
                ",\"create_time\":1614562200,\"title\":\"t\",\"author\":\"a\","
                "\"content\":\"{\\\"conference_id\\\":\\\"r1\\\",\\\"data\\\":\\\"hello\\\"}\"}";
    }
    return text + "]";
}

void quietLogs() {
    static Log::Channels channels;
    channels.notice = [](const char*) {};
    channels.warn = [](const char*) {};
    channels.error = [](const char*) {};
    Log::setOverrideChannels(&channels);
}

void BM_PushMessages_Kivo(benchmark::State& state) {
    quietLogs();
    const QString text = QString::fromStdString(messageList());
    KivoPushManager* manager = KivoPushManager::instance();
    for (auto _ : state)
        manager->onPushEvent(text);
    Log::setOverrideChannels(nullptr);
}
BENCHMARK(BM_PushMessages_Kivo);

void BM_PushMessages_Ref(benchmark::State& state) {
    const std::string text = messageList();
    for (auto _ : state) {
        rapidjson::Document list;
        list.Parse(text.c_str(), text.size());
        int handled = 0;
        for (const auto& element : list.GetArray()) {
            if (!element.IsObject() || !element.HasMember("message_id"))
                continue;
            rapidjson::Document content;
            const auto& raw = element["content"];
            content.Parse(raw.GetString(), raw.GetStringLength());
            switch (element["content_type"].GetInt()) {
                case 10006:
                case 10007:
                case 10008:
                    ++handled;
                    break;
                default:
                    break;
            }
            benchmark::DoNotOptimize(content.IsObject());
        }
        benchmark::DoNotOptimize(handled);
    }
}
BENCHMARK(BM_PushMessages_Ref);

}  // namespace

int main(int argc, char** argv) {
    return RunQtBenchmarks(argc, argv);
}
