// Play scripts: any text parses into commands and errors without crashing, and every error
// names the file and a line that exists.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/PlayScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const dog::PlayScript script = dog::ParsePlayScript(text, "fuzz.play");
    std::size_t lines = 1;
    for (char c : text) lines += c == '\n';
    for (const std::string& e : script.errors) {
        if (!e.starts_with("fuzz.play:")) std::abort();
        const std::size_t line = std::strtoul(e.c_str() + 10, nullptr, 10);
        if (line < 1 || line > lines) std::abort();
    }
    for (const dog::Command& c : script.commands) {
        if (c.line < 1 || static_cast<std::size_t>(c.line) > lines) std::abort();
        // What the runner turns into frames and clock shifts stays finite and bounded.
        if (!(std::abs(c.seconds) <= 3650.0 * 86400)) std::abort();
    }
    (void)dog::ParseDuration(text);
    return 0;
}
