#include "app/StoreCommand.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <ostream>
#include <variant>

#include "platform/engine/Console.h"
#include "platform/engine/SettingsStore.h"

namespace dog {
namespace {

// The whole text must be the number: "12x", " 12", "+1" and "" are refused, as is anything
// out of range. NaN and infinities are refused too: no setting means them, and they would
// poison whatever game code reads the value.
template <class T>
std::optional<T> ParseWhole(const std::string& text) {
    T v{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(v)) {
            return std::nullopt;
        }
    }
    return v;
}

using SetValue = std::variant<int, float, std::string>;

// Checked before the store is opened, so a typo never creates or touches a file.
std::optional<SetValue> ParseSetValue(const StoreCommandArgs& args, std::ostream& err) {
    if (args.type == "int") {
        if (const auto v = ParseWhole<int>(args.value)) {
            return *v;
        }
        err << "store set: '" << args.value << "' is not an int\n";
    } else if (args.type == "float") {
        if (const auto v = ParseWhole<float>(args.value)) {
            return *v;
        }
        err << "store set: '" << args.value << "' is not a finite float\n";
    } else if (args.type == "string") {
        return args.value;
    } else {
        err << "store set: unknown type '" << args.type << "' (use int, float or string)\n";
    }
    return std::nullopt;
}

}  // namespace

int RunStoreCommand(const StoreCommandArgs& args, Console& console, std::ostream& out,
                    std::ostream& err) {
    const std::string& action = args.action;
    if (action != "list" && action != "get" && action != "set" && action != "reset") {
        err << "store: unknown action '" << action << "' (use list, get, set or reset)\n";
        return 2;
    }
    if ((action == "get" || action == "set") && args.key.empty()) {
        err << "store " << action << ": a KEY is needed\n";
        return 2;
    }
    std::optional<SetValue> value;
    if (action == "set" && !(value = ParseSetValue(args, err))) {
        return 2;
    }

    const std::filesystem::path path =
        args.store.empty() ? SettingsStore::DefaultPath() : args.store;
    if (action == "list" || action == "get") {
        // Looking never creates, repairs or moves anything: a missing file reads as empty.
        SettingsStore store(console, path, StoreAccess::ReadOnly);
        if (!store.readable()) {
            err << "store " << action << ": " << path.string()
                << " could not be read (see the settings store line); nothing there was "
                   "changed\n";
            return 2;
        }
        if (action == "get") {
            for (const StoreEntry& e : store.List()) {
                if (e.key == args.key) {
                    out << e.value << '\n';
                    return 0;
                }
            }
            return 1;
        }
        // Quoted where needed, so a key or value with spaces or newlines still reads back.
        for (const StoreEntry& e : store.List()) {
            out << FormatStoreLine(e) << '\n';
        }
        return 0;
    }
    SettingsStore store(console, path);
    if (action == "set") {
        if (const int* i = std::get_if<int>(&*value)) {
            store.SetInt(args.key, *i);
        } else if (const float* f = std::get_if<float>(&*value)) {
            store.SetFloat(args.key, *f);
        } else {
            store.SetString(args.key, std::get<std::string>(*value));
        }
    } else {
        store.DeleteAll();
    }
    if (!store.persistent()) {
        err << "store " << action << ": " << path.string() << " could not be written\n";
        return 2;
    }
    return 0;
}

}  // namespace dog
