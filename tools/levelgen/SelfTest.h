#pragma once

namespace levelgen {

// Runs the board rules over small broken boards and shows that each is rejected for the
// right reason (and that a sound board passes). Returns 0 when every case behaves.
int RunSelfTest();

}  // namespace levelgen
