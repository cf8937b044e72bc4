#pragma once

#include <string>

namespace dog::test {

// The source tree and the game binary of this build. Only SourcePaths.cpp is
// compiled with their values, so every other test file compiles the same in
// every checkout and the compiler cache serves it.
const std::string& SourceDir();
const std::string& DogsimBin();

}  // namespace dog::test
