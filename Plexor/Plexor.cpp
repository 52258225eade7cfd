// Program entry: the program's start, which the flow tests run the same way.
#include "PlexorMain.h"

#include "Platform/Processes.h"

int main(int argc, char** argv) {
    // The process ends with the run: what the run holds at its end is left to the process's end.
    Platform::SetProcessEndsWithRun(true);
    return Plexor_ns::PlexorMain(argc, argv);
}
