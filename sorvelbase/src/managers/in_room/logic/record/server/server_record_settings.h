// Built-in values of the server recording, kept in one place. Each is a setting with
// this default.
#pragma once

namespace server_record_settings {

// The server recording's RTMP publishing base is "rtmp://" + this host +
// "/halla/"; the record stream's ID follows it.
constexpr char kRtmpPushHost[] = "push.halla.kivo.local";

// The server recording publishes this long after the server accepted.
constexpr int kServerPublishDelayMs = 5000;

}  // namespace server_record_settings
