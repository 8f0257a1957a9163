// Facts about the machine that the in-room UI asks the toolkit for.
// Thread-safe; nothing is cached.
#pragma once

#include <QString>

class KivoSystemInfo {
  public:
    // The toolkit's code for traditional Chinese (the other codes are Qt's
    // QLocale::Language numbers).
    static constexpr int kTraditionalChinese = 32;

    // Bytes of the regular files below `path` (the folder itself when it is a
    // file). Links are counted as links and never followed; unreadable
    // entries are skipped. 0 for a missing path.
    static double direcotrySize(const QString& path);

    // The system UI language: kTraditionalChinese for Chinese in traditional
    // script or of Taiwan, Hong Kong or Macau, else the QLocale::Language of
    // the system locale.
    static int getSystemLanguage();
    // Tests: answer `code` from getSystemLanguage; a negative code ends that.
    static void setSystemLanguageOverride(int code);
};
