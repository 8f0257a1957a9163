// Advertisements of the home and account pages, and the reader of their
// JSON document. Value types; main thread.
#pragma once

#include <QString>

namespace Advertisement {
enum KivoAdvertisementType : int {
    kHome = 0,
    kAccount = 1,
};
}  // namespace Advertisement

class KivoAdvertisementConfig {
  public:
    KivoAdvertisementConfig();

    // The Chinese text when the link language is Chinese, else the English.
    QString adverHtml() const;

    QString m_chineseAdverHtml;
    QString m_englishAdverHtml;
    QString m_targetUrl;
    bool m_showClose = true;
    int m_intervalTime = 1;  // seconds
    bool m_concurrentClose = false;
    bool m_flag = true;
    int m_id = -1;
};

// Reads the banner `bannerKey` of `document` into a record; `ok` tells
// whether it succeeded. Logs why it did not.
KivoAdvertisementConfig KivoParseJsonGetAdverConfig(const QString& document,
                                                    const QString& bannerKey,
                                                    bool& ok);
