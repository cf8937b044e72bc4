/*
 * Defines the GL function pointers, fills them in Load, and builds shader programs through them.
 * The pointers start null and are shared by the whole process, so Load has to succeed before
 * BuildProgram or any other GL call is made.
 */
#include "platform/render/Gl.h"

#include <SDL.h>

#include "platform/engine/Console.h"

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
    // Stops at the first function not found; on a first load, the pointers after it in the list
    // are still null.
    DOG_GL_FUNCTIONS(DOG_GL_LOAD)
#undef DOG_GL_LOAD
    return true;
}

namespace {

unsigned CompileOne(Console& console, unsigned kind, const char* source, const char* what) {
    unsigned s = CreateShader(kind);
    ShaderSource(s, 1, &source, nullptr);
    CompileShader(s);
    int ok = 0;
    GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        GetShaderInfoLog(s, sizeof log, nullptr, log);
        console.Errorf("window: the {} shader does not compile: {}", what, log);
        DeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

unsigned BuildProgram(Console& console, const char* vertex, const char* fragment,
                      const char* what) {
    unsigned vs = CompileOne(console, GL_VERTEX_SHADER, vertex, what);
    unsigned fs = CompileOne(console, GL_FRAGMENT_SHADER, fragment, what);
    // Checked only after both have compiled, so a single run logs the errors of both shaders.
    if (!vs || !fs) return 0;
    unsigned p = CreateProgram();
    AttachShader(p, vs);
    AttachShader(p, fs);
    LinkProgram(p);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    DeleteShader(vs);
    DeleteShader(fs);
    int ok = 0;
    GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        GetProgramInfoLog(p, sizeof log, nullptr, log);
        console.Errorf("window: the {} shaders do not link: {}", what, log);
        DeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace dog::gl
