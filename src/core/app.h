// The program belvu itself: start-up, the main loop and the frame pipeline, and the
// screen snapshot. Kept apart from core.h because it sits at the top of the tree, above
// every other subsystem, while core.h sits at the bottom.
#pragma once

#include <string>

// Writes the screen as it is now to a 640x480 16-colour PCX file (ZSoft, 4 planes of 1 bit,
// run-length coded) named "snapNNNN.pcx" in the current folder, with the lowest number not
// taken; an existing file is never overwritten. Returns the name written, or "" on failure
// (after adding "Could Not Write File", Warn, ID 930 to the error log).
std::string snapshot_write();
