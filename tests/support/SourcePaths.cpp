/*
 * Turns the build's two path macros into strings, each built on its first call and returned by
 * reference.
 */
#include "support/SourcePaths.h"

namespace dog::test {

const std::string& SourceDir() {
    static const std::string dir = DOG_SOURCE_DIR;
    return dir;
}

const std::string& DogsimBin() {
    static const std::string bin = DOGSIM_BIN;
    return bin;
}

}  // namespace dog::test
