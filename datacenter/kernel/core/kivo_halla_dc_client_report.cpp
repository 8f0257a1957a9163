// The singleton's client report: the library's report object, whose
// transport and app-error rule the start-up registers.
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/report/kivo_halla_library_client_report.h"

namespace KIVO {

uint32_t KivoHallaDCImpl::ClientReport(const std::string& content) {
    return LibraryClientReport().ClientReport(content);
}

}  // namespace KIVO
