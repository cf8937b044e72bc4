/*
 * Keeps the renderer's whole GL interface in one macro list, DOG_GL_FUNCTIONS, which is expanded
 * three times: here to declare the pointers, and in Gl.cpp to define them and to load them. The
 * three therefore cannot drift apart, and a new function needs only a new row. The pointers are
 * global variables in dog::gl, null until Load has filled them, so a call made earlier jumps
 * through a null pointer. BuildProgram goes through the same pointers and is bound by the same
 * order.
 */
#pragma once
// The OpenGL 3.3 core functions the renderer calls, loaded through
// SDL_GL_GetProcAddress once a context is current: `gl::Clear(...)`.
// Dear ImGui's backend loads its own through imgui_impl_opengl3_loader.h; the
// two never share a translation unit.
#include <cstddef>

#include <GL/glcorearb.h>

namespace dog {
// BuildProgram takes the console by reference, so a declaration is enough and users of this header
// are spared Console.h. It has to stand in dog, outside dog::gl; declared in there it would name a
// different class.
class Console;
}

// X(type, our name, GL name)
// clang-format off
#define DOG_GL_FUNCTIONS(X)                                                   \
    X(PFNGLGETSTRINGPROC, GetString, glGetString)                             \
    X(PFNGLGETERRORPROC, GetError, glGetError)                                \
    X(PFNGLGETINTEGERVPROC, GetIntegerv, glGetIntegerv)                       \
    X(PFNGLVIEWPORTPROC, Viewport, glViewport)                                \
    X(PFNGLCLEARCOLORPROC, ClearColor, glClearColor)                          \
    X(PFNGLCLEARPROC, Clear, glClear)                                         \
    X(PFNGLENABLEPROC, Enable, glEnable)                                      \
    X(PFNGLDISABLEPROC, Disable, glDisable)                                   \
    X(PFNGLBLENDFUNCPROC, BlendFunc, glBlendFunc)                             \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate, glBlendFuncSeparate)     \
    X(PFNGLDEPTHFUNCPROC, DepthFunc, glDepthFunc)                             \
    X(PFNGLDEPTHMASKPROC, DepthMask, glDepthMask)                             \
    X(PFNGLCULLFACEPROC, CullFace, glCullFace)                                \
    X(PFNGLFRONTFACEPROC, FrontFace, glFrontFace)                             \
    X(PFNGLPOLYGONOFFSETPROC, PolygonOffset, glPolygonOffset)                 \
    X(PFNGLREADBUFFERPROC, ReadBuffer, glReadBuffer)                          \
    X(PFNGLREADPIXELSPROC, ReadPixels, glReadPixels)                          \
    X(PFNGLPIXELSTOREIPROC, PixelStorei, glPixelStorei)                       \
    X(PFNGLCREATESHADERPROC, CreateShader, glCreateShader)                    \
    X(PFNGLSHADERSOURCEPROC, ShaderSource, glShaderSource)                    \
    X(PFNGLCOMPILESHADERPROC, CompileShader, glCompileShader)                 \
    X(PFNGLGETSHADERIVPROC, GetShaderiv, glGetShaderiv)                       \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog, glGetShaderInfoLog)        \
    X(PFNGLDELETESHADERPROC, DeleteShader, glDeleteShader)                    \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram, glCreateProgram)                 \
    X(PFNGLATTACHSHADERPROC, AttachShader, glAttachShader)                    \
    X(PFNGLLINKPROGRAMPROC, LinkProgram, glLinkProgram)                       \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv, glGetProgramiv)                    \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog, glGetProgramInfoLog)     \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram, glDeleteProgram)                 \
    X(PFNGLUSEPROGRAMPROC, UseProgram, glUseProgram)                          \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation, glGetUniformLocation)  \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv, glUniformMatrix4fv)        \
    X(PFNGLUNIFORM3FVPROC, Uniform3fv, glUniform3fv)                          \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv, glUniform4fv)                          \
    X(PFNGLUNIFORM1IPROC, Uniform1i, glUniform1i)                             \
    X(PFNGLUNIFORM2IPROC, Uniform2i, glUniform2i)                             \
    X(PFNGLUNIFORM1FPROC, Uniform1f, glUniform1f)                             \
    X(PFNGLUNIFORM2FPROC, Uniform2f, glUniform2f)                             \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays, glGenVertexArrays)           \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray, glBindVertexArray)           \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays, glDeleteVertexArrays)  \
    X(PFNGLGENBUFFERSPROC, GenBuffers, glGenBuffers)                          \
    X(PFNGLBINDBUFFERPROC, BindBuffer, glBindBuffer)                          \
    X(PFNGLBUFFERDATAPROC, BufferData, glBufferData)                          \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData, glBufferSubData)                 \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers, glDeleteBuffers)                 \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray, glEnableVertexAttribArray) \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer, glVertexAttribPointer) \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor, glVertexAttribDivisor) \
    X(PFNGLDRAWARRAYSPROC, DrawArrays, glDrawArrays)                          \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced, glDrawElementsInstanced) \
    X(PFNGLDRAWELEMENTSBASEVERTEXPROC, DrawElementsBaseVertex, glDrawElementsBaseVertex) \
    X(PFNGLFINISHPROC, Finish, glFinish)                                      \
    X(PFNGLFLUSHPROC, Flush, glFlush)                                         \
    X(PFNGLSCISSORPROC, Scissor, glScissor)                                      \
    X(PFNGLGENTEXTURESPROC, GenTextures, glGenTextures)                       \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures, glDeleteTextures)              \
    X(PFNGLBINDTEXTUREPROC, BindTexture, glBindTexture)                       \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture, glActiveTexture)                 \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D, glTexImage2D)                          \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri, glTexParameteri)                 \
    X(PFNGLTEXPARAMETERFVPROC, TexParameterfv, glTexParameterfv)              \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers, glGenFramebuffers)           \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers, glDeleteFramebuffers)  \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer, glBindFramebuffer)           \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D, glFramebufferTexture2D) \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus, glCheckFramebufferStatus) \
    X(PFNGLDRAWBUFFERPROC, DrawBuffer, glDrawBuffer)                          \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers, glGenRenderbuffers)        \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers, glDeleteRenderbuffers) \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer, glBindRenderbuffer)        \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample, glRenderbufferStorageMultisample) \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage, glRenderbufferStorage) \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer, glFramebufferRenderbuffer) \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer, glBlitFramebuffer)
// clang-format on

namespace dog::gl {

// Turns a row into a declaration: the Clear row becomes `extern PFNGLCLEARPROC Clear;`. Without
// extern each source file that includes this header would define its own copy and the link would
// fail on duplicates. glname goes unused here, but the parameter must stay because the list passes
// three arguments per row; only the loading macro reads it, as the text to look up and to report.
#define DOG_GL_DECLARE(type, name, glname) extern type name;
// Expands to one declaration per row, all on this line, so a compile error in a row may be
// reported here. A new row needs a pointer type known to glcorearb.h, a name free in dog::gl and
// the exact GL name, and every row but the last ends in a backslash. Each row is also a
// requirement: Load fails if a single function is missing, so an optional function does not belong
// in the list.
DOG_GL_FUNCTIONS(DOG_GL_DECLARE)
#undef DOG_GL_DECLARE

// Loads every function above from the current context; on failure returns
// false and names the first missing function in `missing`.
bool Load(const char** missing);

// Compiles and links a vertex and a fragment shader; 0 with the compiler's
// or linker's log in the console, naming the program `what`.
unsigned BuildProgram(dog::Console& console, const char* vertex, const char* fragment,
                      const char* what);

// GL takes offsets into the bound buffer as pointers.
inline const void* Offset(std::size_t bytes) {
    // Meant for calls such as VertexAttribPointer and DrawElementsInstanced, whose pointer
    // argument is read as a byte offset while a buffer is bound. The count is in bytes, not
    // elements: an attribute that follows three floats starts at Offset(12), and the seventh
    // 32-bit index is at Offset(24). The result points at no real memory and must not be
    // dereferenced.
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace dog::gl
