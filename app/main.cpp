// Vorky: drive the blue car round five special stages with the mouse buttons.

#include <iostream>
#include <string>
#include <vector>

#include "app/app.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return app::run_program(args, std::cout, std::cerr);
}
