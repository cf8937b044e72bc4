#pragma once
// `dogsim store list|get KEY|set KEY int|float|string VALUE|reset [--store PATH]`,
// after the command line has been parsed.
#include <filesystem>
#include <iosfwd>
#include <string>

namespace dog {

class Console;

struct StoreCommandArgs {
    std::string action;           // list, get, set or reset
    std::string key;              // get, set
    std::string type;             // set: int, float or string
    std::string value;            // set
    std::filesystem::path store;  // empty: SettingsStore::DefaultPath()
};

// Returns the exit code: 0 done; 1 `get` of an absent key (nothing printed); 2 bad usage
// (unknown action or type, a value that is not wholly a number of the type, out of range,
// or not finite), a store that could not be written, or one `list`/`get` could not read (a
// folder, another program's file, a damaged store), with a message on `err`.
// `list` and `get` only read: they never create, repair or move anything at the path.
// `list` prints KEY TYPE VALUE lines, a key or value quoted when it needs it (StoreCodec.h);
// `get` prints the value alone, as stored.
// Store problems (a corrupt file moved aside, a read-only disk) are also reported on `console`.
int RunStoreCommand(const StoreCommandArgs& args, Console& console, std::ostream& out,
                    std::ostream& err);

}  // namespace dog
