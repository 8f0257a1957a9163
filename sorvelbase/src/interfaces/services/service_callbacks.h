// The answer of a service operation that asks the room service: ok() once it
// accepted, fail(code) with the gateway's error code otherwise. A service
// calls either only while the operation's caller object still exists, and
// skips an empty one.
#pragma once

#include <functional>

using SuccessCallBack = std::function<void()>;
using FailCallBack = std::function<void(int code)>;
