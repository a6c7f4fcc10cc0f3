/*
 * Hands the arguments after the program name to runCommand, returning its exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/pack/cli.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return zorbrix::pack::runCommand(args, std::cout, std::cerr);
}
