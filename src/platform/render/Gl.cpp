#include "platform/render/Gl.h"

#include <SDL.h>

namespace dog::gl {

#define DOG_GL_DEFINE(type, name, glname) type name = nullptr;
DOG_GL_FUNCTIONS(DOG_GL_DEFINE)
#undef DOG_GL_DEFINE

bool Load(const char** missing) {
// NOLINTNEXTLINE(bugprone-macro-parentheses): a type in a cast cannot take them
#define DOG_GL_LOAD(type, name, glname)                            \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#glname)); \
    if (!name) {                                                   \
        if (missing) *missing = #glname;                           \
        return false;                                              \
    }
    DOG_GL_FUNCTIONS(DOG_GL_LOAD)
#undef DOG_GL_LOAD
    return true;
}

}  // namespace dog::gl
