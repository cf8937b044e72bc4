#include "platform/render/Window.h"

#include <SDL.h>

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "platform/engine/Application.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Console.h"
#include "platform/engine/Input.h"
#include "platform/engine/UiSystem.h"
#include "platform/engine/World.h"
#include "platform/render/AdOverlay.h"
#include "platform/render/Gamepad.h"
#include "platform/render/Gl.h"
#include "platform/render/ImGuiGui.h"
#include "platform/render/Inspector.h"
#include "platform/render/KeyMap.h"
#include "platform/render/MouseTouch.h"
#include "platform/render/Png.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SdlAudio.h"
#include "platform/render/UiDraw.h"
#include "platform/render/UiGl.h"

namespace dog {
namespace {

constexpr int kBenchWarmup = 30;           // frames not timed: loads and first uploads
constexpr double kBenchStep = 1.0 / 60.0;  // s of game time a timed frame
constexpr double kMaxStep = 0.1;           // s: a stalled frame must not throw the game forward
constexpr const char* kHeadlessHint =
    "to run without a window: dogsim run --headless --script FILE (see dogsim run --help); "
    "for a window without a screen: xvfb-run -a dogsim";
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Mesa's software rasterizer bins every draw and waits out every pass on the
// thread that calls GL. Its GL thread takes that over, so the game's own work
// in a frame (the step, the UI) overlaps the drawing. Asked for only where GL
// draws on the CPU, never over the player's own setting.
constexpr const char* kGlThread = "mesa_glthread";

bool EnvTrue(const char* name) {
    const char* v = std::getenv(name);
    if (!v) return false;
    const std::string s = v;
    return s == "1" || s == "true" || s == "yes" || s == "y";
}

// Software GL the environment already asks Mesa for.
bool SoftwareGlAsked() {
    if (EnvTrue("LIBGL_ALWAYS_SOFTWARE")) return true;
    const char* driver = std::getenv("GALLIUM_DRIVER");
    return driver && (std::string(driver) == "llvmpipe" || std::string(driver) == "softpipe");
}

// SDL, the window, the GL context and ImGui, torn down in reverse on every path out.
class Session {
  public:
    ~Session() {
        if (imguiGl_) ImGui_ImplOpenGL3_Shutdown();
        if (imguiSdl_) ImGui_ImplSDL2_Shutdown();
        if (imgui_) ImGui::DestroyContext();
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (sdl_) SDL_Quit();
    }

    // False with the reason in the console.
    bool Open(Console& console, const WindowOptions& o) {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
            !std::getenv("SDL_VIDEODRIVER")) {
            console.Error("dogsim: no display to open a window on (DISPLAY is not set)");
            return false;
        }
        const bool threadChosen = std::getenv(kGlThread) != nullptr;
        if (!threadChosen && SoftwareGlAsked()) setenv(kGlThread, "true", 0);
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
            console.Errorf("dogsim: cannot open a window: {}", SDL_GetError());
            return false;
        }
        sdl_ = true;
        // Pads are a bonus: a machine without the subsystem plays on the keyboard.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            console.Logf("window: no gamepad support: {}", SDL_GetError());
        if (!OpenGl(console, o)) return false;
        if (!threadChosen && !std::getenv(kGlThread) && SoftwareRenderer()) {
            // Software GL found only now (no GPU here): Mesa reads its options
            // when it meets the display, so the video side starts over.
            SDL_GL_DeleteContext(context_);
            context_ = nullptr;
            SDL_DestroyWindow(window_);
            window_ = nullptr;
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            setenv(kGlThread, "true", 0);
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
                console.Errorf("dogsim: cannot open a window: {}", SDL_GetError());
                return false;
            }
            if (!OpenGl(console, o)) return false;
        }
        SDL_GL_SetSwapInterval(o.vsync && o.screenshotPath.empty() && o.benchFrames <= 0 ? 1 : 0);
        auto text = [](GLenum what) {
            const GLubyte* s = gl::GetString(what);
            return s ? reinterpret_cast<const char*>(s) : "?";
        };
        console.Logf("window: OpenGL {} on {}", text(GL_VERSION), text(GL_RENDERER));
        if (!threadChosen && std::getenv(kGlThread))
            console.Log(
                "window: software OpenGL: Mesa's GL thread takes the drawing (mesa_glthread)");

        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        imgui_ = true;
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // nothing written into the working directory
        ImGui::StyleColorsDark();
        io.Fonts->AddFontDefault();  // the inspector's
        if (std::filesystem::exists(kFontPath)) {
            ImFontConfig cfg;
            cfg.OversampleH = 2;
            for (int i = 0; i < UiFonts::kSizes; ++i)
                fonts_.fonts[i] =
                    io.Fonts->AddFontFromFileTTF(kFontPath, UiFonts::kPixels[i], &cfg);
        } else {
            console.Logf(
                "window: {} is missing (Debian package fonts-dejavu-core); UI text uses the "
                "built-in font",
                kFontPath);
        }
        imguiSdl_ = ImGui_ImplSDL2_InitForOpenGL(window_, context_);
        imguiGl_ = ImGui_ImplOpenGL3_Init("#version 330 core");
        if (!imguiSdl_ || !imguiGl_) {
            console.Error("dogsim: Dear ImGui could not start on this OpenGL");
            return false;
        }
        return true;
    }

    SDL_Window* window() const { return window_; }
    const UiFonts& fonts() const { return fonts_; }

  private:
    // The window, its OpenGL 3.3 core context made current and the GL
    // functions loaded; false with the reason in the console.
    bool OpenGl(Console& console, const WindowOptions& o) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        // A plain single-sampled window: the 3D view multisamples in its own
        // framebuffer and is resolved into it, so the UI drawn on top costs one
        // sample a pixel (it smooths its own edges).
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        OpenWindow(o);
        if (!window_) {
            console.Errorf("dogsim: cannot open a window: {}", SDL_GetError());
            return false;
        }
        if (!context_) {
            console.Errorf("dogsim: no OpenGL 3.3 core context: {}", SDL_GetError());
            return false;
        }
        SDL_GL_MakeCurrent(window_, context_);
        const char* missing = nullptr;
        if (!gl::Load(&missing)) {
            console.Errorf("dogsim: the OpenGL driver lacks {}", missing ? missing : "a function");
            return false;
        }
        return true;
    }

    // A window and its context, or neither.
    bool OpenWindow(const WindowOptions& o) {
        window_ =
            SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(o.width, 64), std::max(o.height, 64),
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) return false;
        context_ = SDL_GL_CreateContext(window_);
        if (context_) return true;
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }

    bool sdl_ = false, imgui_ = false, imguiSdl_ = false, imguiGl_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    UiFonts fonts_;
};

// Mouse buttons as the engine numbers them: 0 left, 1 right, 2 middle.
int EngineButton(Uint8 sdl) {
    switch (sdl) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

bool SaveScreenshot(Console& console, const std::string& path, glm::ivec2 size) {
    RgbaImage image;
    image.width = size.x;
    image.height = size.y;
    image.pixels.resize(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadBuffer(GL_BACK);
    gl::ReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    FlipRows(image);
    if (!WritePng(path, image)) {
        console.Errorf("dogsim: cannot write the screenshot {}", path);
        return false;
    }
    console.Logf("screenshot: {} ({}x{})", path, size.x, size.y);
    return true;
}

// What one session of play keeps between frames.
class Loop {
  public:
    Loop(World& world, SettingsStore& store, Console& console, const WindowOptions& options,
         Session& session)
        : world_(world),
          store_(store),
          console_(console),
          options_(options),
          session_(session),
          input_(world.System<Input>()),
          ui_(world.System<UiSystem>()),
          app_(world.System<Application>()) {}

    int Run() {
        if (!renderer_.Init(console_, options_.msaa, options_.renderScale) || !uiGl_.Init(console_))
            return 2;
        if (audio_.Open(console_)) world_.System<AudioSystem>().SetOutput(&audio_);
        world_.SetHeadless(false);
        world_.SetGui(&gui_);
        // J and K hold the fire buttons beside their usual keys.
        input_.MapButton("Fire1", {"left ctrl", "mouse 0", "j"});
        input_.MapButton("Fire2", {"left alt", "mouse 1", "k"});
        int code = Frames();
        world_.SetGui(nullptr);
        world_.System<AudioSystem>().SetOutput(nullptr);
        return code;
    }

  private:
    int Frames() {
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        Uint64 last = SDL_GetPerformanceCounter();
        double stepped = 0;
        bool running = true;
        bool drawn = false;  // a frame waits in the back buffer to be shown
        int frame = 0;
        while (running) {
            running = Events();
            Uint64 now = SDL_GetPerformanceCounter();
            double dt = std::clamp(static_cast<double>(now - last) / frequency, 0.0, kMaxStep);
            // Timed runs step the game at a fixed rate, so every run draws the same
            // frames however fast this machine is today.
            if (options_.benchFrames > 0) dt = kBenchStep;
            last = now;

            glm::ivec2 window, drawable;
            SDL_GetWindowSize(session_.window(), &window.x, &window.y);
            SDL_GL_GetDrawableSize(session_.window(), &drawable.x, &drawable.y);
            const glm::vec2 screen(window);
            ui_.SetScreenSize(screen);
            ApplyCursor();

            ImGui_ImplOpenGL3_NewFrame();
            ImGui_ImplSDL2_NewFrame();
            ImGui::NewFrame();
            gui_.BeginFrame(screen, &session_.fonts());
            if (auto touches = touch_.Frame()) input_.SetTouches(std::move(*touches));
            RunActions(stepped);
            const Uint64 stepStart = SDL_GetPerformanceCounter();
            world_.Step(dt);
            stepped += dt;
            if (Camera* cam = Camera::main(world_)) audio_.SetListener(cam->transform().position());

            // Everything of this frame that needs no GL is done before the last
            // frame is shown, while GL may still be drawing it.
            const Uint64 prepareStart = SDL_GetPerformanceCounter();
            renderer_.Prepare(world_, drawable);
            uiRenderer_.Draw(world_, *ImGui::GetBackgroundDrawList(), session_.fonts(), screen,
                             mouse_);
            ads_.Draw(world_, *ImGui::GetBackgroundDrawList(), session_.fonts(), screen);
            inspector_.Draw(world_, store_, console_, renderer_.stats());
            ImGui::Render();
            const Uint64 swapStart = SDL_GetPerformanceCounter();
            if (drawn) SDL_GL_SwapWindow(session_.window());
            const Uint64 shown = SDL_GetPerformanceCounter();
            uiGl_.Upload(*ImGui::GetDrawData());
            renderer_.Draw(world_, drawable);
            uiGl_.Draw(*ImGui::GetDrawData(), drawable);
            // Handed to GL now, so it draws while this thread steps the next
            // frame, instead of waiting in GL's command batch for the swap.
            gl::Flush();
            drawn = true;
            const Uint64 sent = SDL_GetPerformanceCounter();

            if (!options_.screenshotPath.empty() && stepped >= options_.afterSeconds)
                return SaveScreenshot(console_, options_.screenshotPath, drawable) ? 0 : 2;
            if (options_.benchFrames > 0) {
                // A frame is timed from one frame shown to the next, as a player
                // sees them follow each other.
                auto ms = [&](Uint64 from, Uint64 to) {
                    return static_cast<double>(to - from) / frequency * 1000.0;
                };
                if (frame == kBenchWarmup) {
                    benchCpuStart_ = ProcessCpuSeconds();
                    benchMainStart_ = ThreadCpuSeconds();
                } else if (frame > kBenchWarmup) {
                    benchTimes_.push_back(ms(benchShown_, shown));
                    benchStep_.push_back(ms(stepStart, prepareStart));
                    benchPrepare_.push_back(ms(prepareStart, swapStart));
                    benchSwap_.push_back(ms(swapStart, shown));
                    benchSent_.push_back(ms(shown, sent));
                    if (renderer_.stats().stillShadows) ++benchStillShadows_;
                }
                benchShown_ = shown;
                if (frame++ == kBenchWarmup + options_.benchFrames) {
                    ReportBench(drawable);
                    return 0;
                }
            }
            if (app_.quitRequested()) running = false;
        }
        if (!options_.screenshotPath.empty()) {
            console_.Errorf(
                "dogsim: the game ended after {:.1f} s, before the screenshot at {:.1f} s", stepped,
                options_.afterSeconds);
            return 1;
        }
        return 0;
    }

    // Taps go through the Button's own click, as the mouse's would; a tap
    // that finds no live button says so and the run goes on.
    void RunActions(double stepped) {
        for (std::size_t i = 0; i < options_.actions.size(); ++i) {
            const WindowAction& a = options_.actions[i];
            if (done_.size() < options_.actions.size()) done_.resize(options_.actions.size());
            if (done_[i] || stepped < a.at) continue;
            done_[i] = true;
            switch (a.kind) {
                case WindowAction::Kind::Hold:
                case WindowAction::Kind::Release:
                    input_.SetKey(a.target, a.kind == WindowAction::Kind::Hold);
                    break;
                case WindowAction::Kind::Tap: {
                    SceneObject* o = world_.FindByPath(a.target, true);
                    Component* button =
                        o && o->activeInHierarchy() ? o->GetComponent("Button") : nullptr;
                    if (!button || !world_.CallOp(*button, "Click"))
                        console_.Logf("window: no live button at {} to tap at {:.1f} s", a.target,
                                      stepped);
                    break;
                }
            }
        }
    }

    static double Median(std::vector<double> t) {
        if (t.empty()) return 0;
        std::sort(t.begin(), t.end());
        return t[t.size() / 2];
    }

    // CPU time of every thread of the process (the software rasterizer's
    // too): unlike the wall clock it hardly moves with other load on the machine.
    static double ProcessCpuSeconds() {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    }

    // CPU time of this thread alone: the part of a frame no other core can take over.
    static double ThreadCpuSeconds() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    }

    void ReportBench(glm::ivec2 size) {
        const double cpu = ProcessCpuSeconds() - benchCpuStart_;
        const double main = ThreadCpuSeconds() - benchMainStart_;
        std::vector<double> t = benchTimes_;
        std::sort(t.begin(), t.end());
        auto at = [&](double q) {
            return t[std::min(t.size() - 1,
                              static_cast<std::size_t>(q * static_cast<double>(t.size())))];
        };
        double sum = 0;
        for (double x : t) sum += x;
        const SceneStats& s = renderer_.stats();
        console_.Logf(
            "bench: {} frames at {}x{}: mean {:.2f} ms, min {:.2f}, median {:.2f}, p90 {:.2f}, "
            "p99 {:.2f}, max {:.2f}; {} draw calls for {} shapes, {} triangles",
            t.size(), size.x, size.y, sum / static_cast<double>(t.size()), t.front(), at(0.5),
            at(0.9), at(0.99), t.back(), s.drawCalls, s.shapes, s.triangles);
        console_.Logf(
            "bench: the main thread's median game step {:.2f} ms, shapes and UI taken in "
            "{:.2f} ms (GL drawing the frame before), waiting for GL {:.2f} ms, drawing sent "
            "{:.2f} ms; {:.2f} ms of CPU a frame over all threads, {:.2f} ms of it on the main "
            "thread",
            Median(benchStep_), Median(benchPrepare_), Median(benchSwap_), Median(benchSent_),
            cpu * 1000.0 / static_cast<double>(t.size()),
            main * 1000.0 / static_cast<double>(t.size()));
        console_.Logf("bench: the still casters' shadow map drawn again in {} of {} frames",
                      benchStillShadows_, t.size());
    }

    // Feeds what happened since the last frame to ImGui, the UI and Input;
    // false when the window was closed.
    bool Events() {
        ImGuiIO& io = ImGui::GetIO();
        SDL_Event e;
        bool open = true;
        while (SDL_PollEvent(&e)) {
            ImGui_ImplSDL2_ProcessEvent(&e);
            switch (e.type) {
                case SDL_QUIT:
                    open = false;
                    break;
                case SDL_WINDOWEVENT:
                    Window(e.window);
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    Key(e.key, io);
                    break;
                case SDL_MOUSEMOTION:
                    mouse_ = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
                    input_.SetMousePosition(mouse_);
                    input_.AddMouseDelta(
                        {static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)});
                    if (uiPressed_) ui_.PointerMove(mouse_);
                    touch_.Move(mouse_);
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    Mouse(e.button, io);
                    break;
                case SDL_CONTROLLERDEVICEADDED:
                case SDL_CONTROLLERDEVICEREMOVED:
                case SDL_CONTROLLERBUTTONDOWN:
                case SDL_CONTROLLERBUTTONUP:
                case SDL_CONTROLLERAXISMOTION:
                    Pad(e);
                    break;
                default:
                    break;
            }
        }
        return open;
    }

    void Window(const SDL_WindowEvent& w) {
        switch (w.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
                input_.ReleaseAll();
                for (bool& b : gameButtons_) b = false;
                touch_.Cancel();
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                if (!app_.paused()) {
                    app_.SetPaused(true);
                    pausedByMinimize_ = true;
                }
                break;
            case SDL_WINDOWEVENT_RESTORED:
                if (pausedByMinimize_) app_.SetPaused(false);
                pausedByMinimize_ = false;
                break;
            default:
                break;
        }
    }

    void Key(const SDL_KeyboardEvent& k, const ImGuiIO& io) {
        if (k.repeat) return;
        const bool down = k.type == SDL_KEYDOWN;
        if (down && k.keysym.sym == SDLK_F1) inspector_.visible = !inspector_.visible;
        if (down && k.keysym.sym == SDLK_F11) ToggleFullscreen();
        std::string_view name = KeyName(k.keysym.sym);
        if (name.empty()) return;
        // Typing into the inspector is not play; a release always goes through so no key sticks.
        if (down && io.WantTextInput) return;
        input_.SetKey(name, down);
    }

    void Mouse(const SDL_MouseButtonEvent& b, const ImGuiIO& io) {
        const int button = EngineButton(b.button);
        if (button < 0) return;
        const glm::vec2 at(static_cast<float>(b.x), static_cast<float>(b.y));
        mouse_ = at;
        input_.SetMousePosition(at);
        if (b.type == SDL_MOUSEBUTTONDOWN) {
            if (io.WantCaptureMouse) return;  // on the inspector or an OnGui control
            if (button == 0 && ads_.Press(world_, at, ui_.screenSize())) return;  // over the game
            if (button == 0) {
                touch_.Down(at);  // a phone reports the finger whatever it lands on
                ui_.PointerDown(at);
                uiPressed_ = true;
                if (ui_.pressed() || ui_.HitTest(at, ui_.screenSize())) return;  // the UI took it
            }
            input_.SetMouseButton(button, true);
            gameButtons_[button] = true;
        } else {
            if (button == 0) touch_.Up(at);
            if (button == 0 && uiPressed_) {
                uiPressed_ = false;
                ui_.PointerUp(at);
            }
            if (gameButtons_[button]) {
                input_.SetMouseButton(button, false);
                gameButtons_[button] = false;
            }
        }
    }

    // Borderless on the desktop's own resolution, so switching is instant; the
    // UI lays itself out again from the new size next frame.
    void ToggleFullscreen() {
        SDL_Window* w = session_.window();
        const bool full = SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        if (SDL_SetWindowFullscreen(w, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            console_.Logf("window: cannot switch fullscreen: {}", SDL_GetError());
    }

    // Pads press the keys their buttons stand for (Gamepad.h); the left stick
    // sets the movement axes, which win over the arrow keys while off centre.
    void Pad(const SDL_Event& e) {
        switch (e.type) {
            case SDL_CONTROLLERDEVICEADDED:
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                    pads_.push_back(pad);
                    console_.Logf("window: gamepad {}", SDL_GameControllerName(pad));
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                for (auto it = pads_.begin(); it != pads_.end(); ++it) {
                    SDL_Joystick* j = SDL_GameControllerGetJoystick(*it);
                    if (SDL_JoystickInstanceID(j) != e.cdevice.which) continue;
                    SDL_GameControllerClose(*it);
                    pads_.erase(it);
                    input_.ReleaseAll();  // nothing stays held by a pad that is gone
                    break;
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                auto button = static_cast<SDL_GameControllerButton>(e.cbutton.button);
                std::string_view key = GamepadKey(button);
                if (!key.empty()) input_.SetKey(key, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                const auto axis = static_cast<SDL_GameControllerAxis>(e.caxis.axis);
                if (axis == SDL_CONTROLLER_AXIS_LEFTX) stick_.x = e.caxis.value;
                if (axis == SDL_CONTROLLER_AXIS_LEFTY) stick_.y = e.caxis.value;
                if (axis == SDL_CONTROLLER_AXIS_LEFTX || axis == SDL_CONTROLLER_AXIS_LEFTY) {
                    const glm::vec2 v = StickAxes(stick_.x, stick_.y);
                    input_.SetAxis("Horizontal", v.x);
                    input_.SetAxis("Vertical", v.y);
                }
                if (axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
                    const bool held = TriggerHeld(e.caxis.value);
                    if (held != triggerRun_) input_.SetKey("left shift", held);
                    triggerRun_ = held;
                }
                break;
            }
            default:
                break;
        }
    }

    void ApplyCursor() {
        const bool free = inspector_.visible;
        const bool locked = input_.cursorLocked() && !free;
        if (locked != cursorLocked_) {
            SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
            cursorLocked_ = locked;
        }
        const bool visible = input_.cursorVisible() || free;
        if (visible != cursorVisible_) {
            // ImGui's backend shows the cursor every frame unless told to leave it alone.
            ImGuiIO& io = ImGui::GetIO();
            if (visible)
                io.ConfigFlags &= ~ImGuiConfigFlags_NoMouseCursorChange;
            else
                io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
            SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
            cursorVisible_ = visible;
        }
    }

    World& world_;
    SettingsStore& store_;
    Console& console_;
    const WindowOptions& options_;
    Session& session_;
    Input& input_;
    UiSystem& ui_;
    Application& app_;
    SceneRenderer renderer_;
    UiGl uiGl_;
    UiRenderer uiRenderer_;
    ImGuiGui gui_;
    Inspector inspector_;
    SdlAudio audio_;
    MouseTouch touch_;
    AdOverlay ads_;
    glm::vec2 mouse_{0.0f};
    std::vector<double> benchTimes_;  // ms per timed frame
    // ms of each timed frame's parts on the main thread
    std::vector<double> benchStep_, benchPrepare_, benchSwap_, benchSent_;
    Uint64 benchShown_ = 0;      // when the last frame was shown
    double benchCpuStart_ = 0;   // s of process CPU time at the first timed frame
    double benchMainStart_ = 0;  // s of this thread's CPU time then
    int benchStillShadows_ = 0;  // timed frames that drew the still casters' shadows again
    std::vector<bool> done_;     // per option action: already run
    bool uiPressed_ = false;
    bool gameButtons_[3] = {};
    bool pausedByMinimize_ = false;
    bool cursorLocked_ = false, cursorVisible_ = true;
    std::vector<SDL_GameController*> pads_;  // closed with SDL at the end of the session
    glm::ivec2 stick_{0};                    // the left stick as SDL reports it
    bool triggerRun_ = false;
};

}  // namespace

int RunWindow(World& world, SettingsStore& store, Console& console, const WindowOptions& options) {
    Session session;
    if (!session.Open(console, options)) {
        console.Error(kHeadlessHint);
        return 2;
    }
    Loop loop(world, store, console, options, session);
    int code = loop.Run();
    if (code == 2 && options.screenshotPath.empty()) console.Error(kHeadlessHint);
    return code;
}

}  // namespace dog
