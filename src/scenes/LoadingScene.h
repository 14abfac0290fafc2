#pragma once

namespace velmora {

// The first scene of the app: splash, fades, loading bar, then "HomeScene".
inline constexpr const char* kLoadingScene = "LoadingScene";
void RegisterLoadingScene();
void BuildLoadingScene();

}  // namespace velmora
