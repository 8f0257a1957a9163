/*
 * Fills the in-room library's start-up record in a fixed order: defaults and the host's init
 * values first, then the advanced settings, whose texts replace what is there.
 */
#include "create_entry_record.h"

#include "facade_settings.h"

namespace kivo_halla {

namespace {

// A missing key leaves the target untouched: with just "domain" given, serverDomain changes and
// the path fields keep their initial values.
void takeText(const QVariantMap& advanced, const char* key, std::string* target) {
    const auto found = advanced.constFind(QString::fromLatin1(key));
    if (found != advanced.constEnd())
        *target = found->toString().toUtf8().toStdString();
}

}  // namespace

sorvel_base::TExportEntry::CreateEntryConfig makeCreateEntryConfig(const KivoInitConfig& config,
                                                                   const QVariantMap& advanced) {
    sorvel_base::TExportEntry::CreateEntryConfig record;
    record.id = config.appID;
    record.serverDomain = kDefaultServerBase;
    if (config.argv != nullptr) {
        for (int i = 0; i < config.argc; ++i)
            record.arguments.push_back(config.argv[i]);
    }
    takeText(advanced, "domain", &record.serverDomain);
    takeText(advanced, "data_path", &record.dataPath);
    takeText(advanced, "log_path", &record.logPath);
    takeText(advanced, "media_ca_file", &record.mediaCaFile);
    return record;
}

}  // namespace kivo_halla
