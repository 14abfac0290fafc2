#pragma once

namespace velmora {

// Every scene carries the app's persistent single instances (tunables, scene switches, the
// two audio players), as a scene file would. The first scene's copies stay for the whole run;
// the copies of every later scene remove themselves. Call at the top of a scene builder.
void CreatePersistentObjects();

}  // namespace velmora
