// Program entry: the program's start, which the flow tests run the same way.
#include "PlexorMain.h"

int main(int argc, char** argv) {
    return Plexor_ns::PlexorMain(argc, argv);
}
