/*
 * Hands the command line to RunProgram, whose result becomes the exit status.
 */
#include "app/program.h"

int main(int argc, char** argv) {
    return zg::RunProgram(argc, argv);
}
