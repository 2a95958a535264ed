// Vorky: drive the blue car round five special stages with the mouse buttons.

#include <iostream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/std_streams.h"

int main(int argc, char** argv) {
    app::fill_closed_std_streams();
    std::vector<std::string> args(argv + 1, argv + argc);
    return app::run_program(args, std::cout, std::cerr);
}
