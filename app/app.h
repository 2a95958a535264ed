#pragma once
// The program from its command line to its exit code.

#include <ostream>
#include <span>
#include <string>

namespace app {

// Runs the program with the given arguments (without the program's name);
// out and err stand for stdout and stderr. Returns the exit code; an error
// no one foresaw is one line on err and exit code 70.
int run_program(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace app
