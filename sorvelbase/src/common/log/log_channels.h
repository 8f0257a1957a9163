// The channels that every log line of the in-room library ends in.
//
// The data-centre library's logger provides one function per severity, each
// taking one NUL-terminated UTF-8 line, callable from any thread. The library
// entry installs them once at start-up; until then lines go to standard error.
// A null member of `Channels` drops that channel's lines.
#pragma once

namespace Log {

using ChannelFunction = void (*)(const char* line);

struct Channels {
    ChannelFunction notice = nullptr;
    ChannelFunction warn = nullptr;
    ChannelFunction error = nullptr;
};

// Thread-safe; a line already being written may still reach the old channel.
void setChannels(const Channels& channels);
// While set, every line goes to these instead of the installed channels
// (tests capture lines this way whatever the code under test installs);
// null ends that.
void setOverrideChannels(const Channels* channels);
// The standard-error channels in force before `setChannels`.
Channels defaultChannels();

// A null line is ignored.
void writeNotice(const char* line);
void writeWarn(const char* line);
void writeError(const char* line);

}  // namespace Log
