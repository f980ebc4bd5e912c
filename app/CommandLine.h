#pragma once

namespace app {

// The scour executable: the game (headless or in a window) and its tool commands.
// Exit codes: 0 done, 1 the game could not start (first scene missing or broken, the
// trace file cannot be written) or its trace stopped on a failed write, 2 bad command line or
// input script, 3 a scripted wait-state gave up.
int RunCommandLine(int argc, char** argv);

}  // namespace app
