// The program's start with its command line: what main runs, and what the flow tests run to start the program as a
// user does.
#pragma once

namespace Plexor_ns {

// Runs the program with the command line (argv[0] the program's name) and answers its exit code.
int PlexorMain(int argc, char** argv);

} // namespace Plexor_ns
