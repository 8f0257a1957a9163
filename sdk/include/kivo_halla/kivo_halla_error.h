// Result codes of the public SDK interface.
#pragma once

namespace kivo_halla {

enum KivoHallaError : int {
    kKivoHallaSuccess = 0,
    kKivoHallaErrorGeneral = 4000001,
    kKivoHallaErrorUploadLog = 4000006,
    // The services could not be reached (no answer in time, or none at all).
    kKivoHallaErrorNetwork = 4000009,
    // Codes of the in-room library, mapped; see the in-room service.
    kKivoHallaError4000007 = 4000007,
    kKivoHallaError4000008 = 4000008,
    kKivoHallaError4010001 = 4010001,
    kKivoHallaError4010002 = 4010002,
    kKivoHallaError4010003 = 4010003,
    kKivoHallaError4010004 = 4010004,
    // The member was removed from this class and may not come back.
    kKivoHallaError4010005 = 4010005,
    kKivoHallaError4020001 = 4020001,
    kKivoHallaError4020002 = 4020002,
    kKivoHallaError4020003 = 4020003,
    kKivoHallaError4020009 = 4020009,
};

}  // namespace kivo_halla
