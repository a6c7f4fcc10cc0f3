#pragma once

namespace zorbrix {

// The program entry of the game: the command line, the main window's life and the run. Returns
// the exit code (0 a normal end, 1 a fatal message, 2 a bad command line).
int ZorbrixMain(int argc, char** argv);

}  // namespace zorbrix
