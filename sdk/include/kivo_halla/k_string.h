// The text type of the public SDK interface: UTF-8 bytes in one implicitly
// shared byte array. Its size is one pointer and never changes.
#pragma once

#include <string>

#include "kivo_halla/kivo_halla_api.h"

class QByteArray;

class KIVO_HALLA_API KString {
  public:
    KString();
    // Decoded as UTF-8 and stored re-encoded: malformed sequences come back as
    // U+FFFD. Null gives the empty text.
    KString(const char* text);  // NOLINT: implicit on purpose, texts pass as literals
    KString(const KString& other);
    KString& operator=(const KString& other);
    ~KString();

    bool isEmpty() const;
    // Never null, always NUL-terminated; valid while this object is unchanged.
    const char* constData() const;
    // The text up to its first NUL byte.
    std::string toStdString() const;

  private:
    QByteArray* m_data;
};
