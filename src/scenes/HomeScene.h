#pragma once

namespace velmora {

// "HomeScene": the menu.
void RegisterHomeScene();
void BuildHomeScene();

}  // namespace velmora
