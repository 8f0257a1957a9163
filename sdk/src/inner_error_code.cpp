#include "inner_error_code.h"

#include <QHash>

namespace kivo_halla {

KivoHallaError InnerErrorCode2MeetingErrorCode(int code) {
    static const QHash<int, KivoHallaError> table = {
        {-102, kKivoHallaErrorNetwork},
        {2, kKivoHallaError4000007},        {105, kKivoHallaError4010005},
        {201, kKivoHallaError4000008},      {202, kKivoHallaError4000008},
        {20002, kKivoHallaError4010004},    {20003, kKivoHallaError4020002},
        {20010, kKivoHallaError4020001},    {20011, kKivoHallaError4020003},
        {20016, kKivoHallaErrorGeneral},    {20019, kKivoHallaErrorGeneral},
        {10020001, kKivoHallaError4010001}, {10020003, kKivoHallaError4020002},
        {10020004, kKivoHallaErrorGeneral}, {10020007, kKivoHallaError4010003},
        {10020008, kKivoHallaError4010002}, {52001105, kKivoHallaError4020009},
        {1002034, kKivoHallaError4020009},
    };
    return table.value(code, kKivoHallaErrorGeneral);
}

}  // namespace kivo_halla
