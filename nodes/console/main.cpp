// pex11: builds the nodes of a level. Reads the input and output file names
// from standard input, reports on standard output, exits with 0 or 5.
#include <malloc.h>

#include <cstdio>

#include "nodes/console/console_front_end.h"
#include "nodes/run.h"

int main() {
    // A run is short and frees its lists by the thousand: memory it gives
    // back to the system would be asked for again moments later, and every
    // page given back and taken again costs a fault, more so with the worker
    // threads' heaps. So the heaps grow by 4 MB at a time and are never
    // trimmed, and lists up to 32 MB come from them rather than from mmap.
    mallopt(M_TOP_PAD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    ConsoleFrontEnd console(stdin, stdout);
    return runNodeBuilder(console);
}
