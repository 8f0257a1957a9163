#include "kivo_halla/k_string.h"

#include <QByteArray>
#include <QString>

KString::KString() : m_data(new QByteArray) {}

KString::KString(const char* text)
    : m_data(new QByteArray(text ? QString::fromUtf8(text).toUtf8() : QByteArray())) {}

KString::KString(const KString& other) : m_data(new QByteArray(*other.m_data)) {}

KString& KString::operator=(const KString& other) {
    *m_data = *other.m_data;
    return *this;
}

KString::~KString() {
    delete m_data;
}

bool KString::isEmpty() const {
    return m_data->isEmpty();
}

const char* KString::constData() const {
    return m_data->constData();
}

std::string KString::toStdString() const {
    return std::string(m_data->constData());
}
