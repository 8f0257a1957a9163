// The state a screen share keeps in its sharing-screen action's data, which
// the region widgets follow. A missing action counts as not sharing.
#pragma once

namespace kivo_sharing_action {

constexpr int kSharing = 0;
constexpr int kNotSharing = 1;
// A submitted region whose share is being started, also when a running
// share switches to a new region.
constexpr int kStarting = 2;

}  // namespace kivo_sharing_action
