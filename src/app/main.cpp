/*
 * Passes the command line to RunCli and returns its result as the exit code.
 */
#include "app/Cli.h"

int main(int argc, char** argv) {
    return dog::RunCli(argc, argv);
}
