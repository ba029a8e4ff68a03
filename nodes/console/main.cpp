// pex11: builds the nodes of a level. Reads the input and output file names
// from standard input, reports on standard output, exits with 0 or 5.
#include <cstdio>

#include "nodes/console/console_front_end.h"
#include "nodes/run.h"

int main() {
    ConsoleFrontEnd console(stdin, stdout);
    return runNodeBuilder(console);
}
