// The library's client report, built on first use from the library's
// environment; reached through the member KivoHallaDCImpl::ClientReport.
// Lives until process exit. Any thread.
//
// Its sends go to the dispatching POST the singleton registers (the
// connection centre's HttpDispatchPost); until one is registered every send
// is answered 1102001 on the main task and only logged.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "datacenter/kernel/report/kivo_halla_client_report.h"

namespace KIVO {

KivoHallaClientReport& LibraryClientReport();

using ClientReportDispatch =
    std::function<void(const std::string& path, const std::string& body, ClientReportReply reply)>;
void SetLibraryClientReportTransport(ClientReportDispatch dispatch);
void SetLibraryClientReportAppErrorHandler(std::function<void(uint32_t seq, int code)> handler);

}  // namespace KIVO
