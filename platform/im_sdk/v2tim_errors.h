// The stand-in IM SDK's own failure codes.
#pragma once

enum V2TIMErrorCode : int {
    V2TIM_ERR_SDK_NOT_INITIALIZED = 6013,
    V2TIM_ERR_SDK_NOT_LOGGED_IN = 6014,
    V2TIM_ERR_INVALID_PARAMETERS = 6017,
    V2TIM_ERR_NOT_IN_GROUP = 10007,
    // The gateway manager is not initialised, or did not take the request.
    V2TIM_ERR_NO_GATEWAY = 9501,
    // initSDK while the SDK runs.
    V2TIM_ERR_SDK_ALREADY_INITIALIZED = 6016,
};
