#pragma once
// The command line (CLI11):
//   dogsim                          play in a window
//   dogsim run --headless --script FILE [--store PATH] [--seed N] [--analytics-out FILE]
//              [--log-out FILE] [--fps 60] [--scenes DIR] [--fresh-store]
//   dogsim store list|get KEY|set KEY int|float|string VALUE|reset [--store PATH]
//   dogsim scenes validate [DIR]
// Exit codes: 0 success, 1 a failed expectation (or `store get` of an absent key),
// 2 bad usage, script or data.
#include <iosfwd>

namespace dog {

int RunCli(int argc, char** argv);
// The same, printing to the given streams (tests run it in-process).
int RunCli(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace dog
