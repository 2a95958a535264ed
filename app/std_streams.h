#pragma once
// Standard input, output and error as the program starts.

namespace app {

// Gives every one of the descriptors 0, 1 and 2 that is closed /dev/null, so
// that the next file opened (the window's X connection, a recording) cannot
// take its number and receive what was meant for the terminal. Standard
// output gets it for reading only, so that output meant for it still fails
// and is told (exit code 74). Call first, before anything is opened.
void fill_closed_std_streams();

}  // namespace app
