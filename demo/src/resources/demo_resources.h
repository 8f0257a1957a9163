// Registers the demo's compiled resources (translations); they live in a
// static library, so the program and the tests ask for them once.
#pragma once

namespace kivo_halla_demo {

void initDemoResources();

}  // namespace kivo_halla_demo
