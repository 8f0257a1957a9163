// The in-room library's start-up record built from the host's init record
// and the advanced configuration.
#pragma once

#include <QVariantMap>

#include "entry/t_export_entry.h"
#include "kivo_halla/kivo_halla.h"

namespace kivo_halla {

// Application name, data and log paths empty and the default server base,
// unless "domain", "data_path" or "log_path" say otherwise; "media_ca_file"
// names the deployment's PEM authorities file for the engine's media URLs. The argument
// pointers are copied (the host keeps the texts alive); a null argv or a
// negative argc gives none.
sorvel_base::TExportEntry::CreateEntryConfig makeCreateEntryConfig(const KivoInitConfig& config,
                                                                   const QVariantMap& advanced);

}  // namespace kivo_halla
