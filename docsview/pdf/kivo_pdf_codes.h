// Result codes of the page-file layer: plain integers, 17 is success.
#pragma once

namespace KIVO {

enum PdfResult : int {
    kPdfEmptyFileName = 0,
    kPdfNoBytes = 1,
    kPdfUnreadable = 3,        // missing, empty or not decipherable
    kPdfPageOutOfRange = 4,
    kPdfPageTooLarge = 5,      // a scaled side above kPdfMaxPageSide
    kPdfLoadFailed = 10,
    kPdfPageLoadFailed = 11,
    kPdfBitmapFailed = 12,
    kPdfNullBuffer = 13,
    kPdfNoHandler = 16,
    kPdfSuccess = 17,
};

constexpr int kPdfMaxPageSide = 50000;

}  // namespace KIVO
