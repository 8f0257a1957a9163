// One text per record of the connection layer's readers, so a harness can
// tell whether two reads gave the same value. Only for the fuzz targets.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "connection/agent/kivo_net_agent_address.h"
#include "connection/dns/kivo_dns_data.h"
#include "connection/dns/kivo_ns_services.h"

namespace kivo_fuzz {

// Appends each value to one string. Records and containers break down into their parts until a
// string or a number is reached, so equal values give equal text.
class RecordText {
  public:
    template <class T>
    RecordText& operator<<(const T& value) {
        Add(value);
        return *this;
    }
    const std::string& text() const { return text_; }

  private:
    // Lengths in front keep "a","bc" apart from "ab","c".
    void Add(const std::string& value) {
        // For example, "ab" becomes 2:ab; and an empty string 0:; so an empty field still leaves a
        // mark.
        text_ += std::to_string(value.size()) + ':' + value + ';';
    }
    // Limited to numbers and bool, so that strings, lists and records go to their own overloads. A
    // type that fits none of them does not compile.
    template <class T, class = std::enable_if_t<std::is_arithmetic<T>::value>>
    void Add(T value) {
        text_ += std::to_string(value) + ';';
    }
    template <class A, class B>
    void Add(const std::pair<A, B>& value) {
        Add(value.first);
        Add(value.second);
    }
    template <class T>
    void Add(const std::vector<T>& values) {
        // The count comes first, and an empty list gives [0] instead of vanishing.
        text_ += '[' + std::to_string(values.size());
        for (const T& value : values)
            Add(value);
        text_ += ']';
    }
    // The records go back through operator<<, which picks the Add for each field, so lists inside
    // a record are written the same way.
    void Add(const KIVO::CONNECTION::NameServerAddressInfo& value) {
        *this << value.protocol << value.ip << value.family << value.port;
    }
    void Add(const KIVO::CONNECTION::NSAddressSet& value) {
        *this << value.text << value.addresses << value.number;
    }
    void Add(const KIVO::CONNECTION::NetAgentAddressGroup& value) {
        *this << value.name << value.quic_addresses << value.tcp_addresses;
    }
    void Add(const KIVO::CONNECTION::KivoNetAgentAddressInfo& value) {
        *this << value.reserved_word << value.random_text << value.secret_text
              << value.http_access_text << value.proxy_access_text << value.spare_text
              << value.groups;
    }

    std::string text_;
};

}  // namespace kivo_fuzz
