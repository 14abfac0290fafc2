#pragma once

namespace levelgen {

// Prints the design of every level (difficulty, theme, outline, pattern, element counts)
// and a table of the level ranges, for retuning and for the documentation.
int PrintSummary();

}  // namespace levelgen
