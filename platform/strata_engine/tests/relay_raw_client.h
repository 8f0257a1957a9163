// A bare connection to the media relay that writes its wire format by hand:
// the member that misbehaves (bad lengths, unknown types, no reading) or
// sends media of its own in the relay tests.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace strata_test {

class RelayRawClient {
  public:
    explicit RelayRawClient(int port) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    // Takes over a connection the test accepted (a relay of the test's own).
    struct Adopt {};
    RelayRawClient(Adopt, int fd) : fd_(fd) {}
    ~RelayRawClient() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    RelayRawClient(const RelayRawClient&) = delete;
    RelayRawClient& operator=(const RelayRawClient&) = delete;

    bool connected() const { return fd_ >= 0; }

    // A small receive buffer so that a member that stops reading backs up
    // at the relay quickly.
    void ShrinkReceiveBuffer() {
        const int size = 4096;
        setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &size, sizeof(size));
    }

    bool SendRaw(const std::string& bytes) {
        return send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }
    static std::string Length(uint32_t length) {
        std::string out(4, '\0');
        for (int i = 0; i < 4; ++i) {
            out[i] = static_cast<char>((length >> (8 * i)) & 0xFF);
        }
        return out;
    }
    bool SendMessage(uint8_t type, const std::string& body) {
        return SendRaw(Length(static_cast<uint32_t>(body.size() + 1)) +
                       std::string(1, static_cast<char>(type)) + body);
    }
    bool SendControl(const std::string& json) { return SendMessage(1, json); }
    bool Hello(const std::string& room_id, const std::string& user_id, unsigned int app_id = 1) {
        return SendControl("{\"op\":\"hello\",\"app_id\":" + std::to_string(app_id) +
                           ",\"room_id\":\"" + room_id + "\",\"user_id\":\"" + user_id +
                           "\",\"user_name\":\"raw\",\"role\":\"member\"}");
    }

    // The next control message's JSON, skipping media; "" when none came in
    // time (the relay's heartbeats are control: they end this wait).
    std::string ReadControl(int timeout_ms = kWaitMs) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
        for (;;) {
            uint8_t type = 0;
            std::string body;
            if (!ReadMessage(&type, &body, LeftMs(deadline))) {
                return std::string();
            }
            if (type == 1) {
                return body;
            }
        }
    }
    // The next control message containing `needle`; "" when none came in time.
    std::string WaitControl(const std::string& needle, int timeout_ms = kWaitMs) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
        for (;;) {
            const std::string json = ReadControl(LeftMs(deadline));
            if (json.empty() || json.find(needle) != std::string::npos) {
                return json;
            }
        }
    }
    bool ReadMessage(uint8_t* type, std::string* body, int timeout_ms) {
        std::string header;
        if (!ReadExactly(4, &header, timeout_ms)) {
            return false;
        }
        uint32_t length = 0;
        for (int i = 0; i < 4; ++i) {
            length |= static_cast<uint32_t>(static_cast<unsigned char>(header[i])) << (8 * i);
        }
        std::string message;
        if (length == 0 || !ReadExactly(length, &message, timeout_ms)) {
            return false;
        }
        *type = static_cast<uint8_t>(message[0]);
        *body = message.substr(1);
        return true;
    }
    // True when the relay closed this connection within the time.
    bool ClosedByPeer(int timeout_ms = kWaitMs) {
        char byte;
        for (;;) {
            pollfd pfd{fd_, POLLIN, 0};
            if (poll(&pfd, 1, timeout_ms) <= 0) {
                return false;
            }
            const ssize_t n = recv(fd_, &byte, 1, 0);
            if (n <= 0) {
                return true;
            }
        }
    }

  private:
    using Clock = std::chrono::steady_clock;
    // Wait callers must wait long on a loaded machine; they return early.
    static constexpr int kWaitMs = 30000;

    static int LeftMs(Clock::time_point deadline) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        return left > 0 ? static_cast<int>(left) : 0;
    }

    bool ReadExactly(size_t count, std::string* out, int timeout_ms) {
        out->clear();
        char chunk[65536];
        while (out->size() < count) {
            pollfd pfd{fd_, POLLIN, 0};
            if (poll(&pfd, 1, timeout_ms) <= 0) {
                return false;
            }
            const size_t want =
                count - out->size() < sizeof(chunk) ? count - out->size() : sizeof(chunk);
            const ssize_t n = recv(fd_, chunk, want, 0);
            if (n <= 0) {
                return false;
            }
            out->append(chunk, static_cast<size_t>(n));
        }
        return true;
    }

    int fd_ = -1;
};

}  // namespace strata_test
