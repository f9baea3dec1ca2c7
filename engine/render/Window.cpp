/*
 * Opens an SDL window with an OpenGL context and keeps its drawable size current. The constructor
 * reports failure through error_ instead of throwing and undoes its earlier steps first, so a
 * failed object holds neither window nor context and its other methods do nothing. When headless,
 * the size is just the numbers the caller gave, and neither swaps nor size events touch it.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

Window::Window(const std::string& title, int width, int height, bool headless, bool vsync, bool resizable)
    : headless_(headless), width_(width), height_(height) {
    // Headless frames use SDL's offscreen driver: a real GL context through EGL, no display needed.
    if (headless) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("SDL video: ") + SDL_GetError();
        return;
    }
    // Without a display SDL falls back to a driver that shows nothing; a window run would then go
    // on invisibly for ever, so say so instead.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!headless && driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy")) {
        error_ = std::string("no display to open a window on (SDL video driver '") + driver +
                 "'); set DISPLAY or run with --headless";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    // SDL reads these attributes while it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (headless)
        flags |= SDL_WINDOW_HIDDEN;
    else if (resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        error_ = std::string("SDL window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        // The text is taken before the cleanup calls, which could replace SDL's last error.
        error_ = std::string("GL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(vsync && !headless ? 1 : 0);
    // On a high-DPI display the drawable can exceed the requested size: 1280 by 720 at a scale of
    // 2 gives 2560 by 1440 pixels.
    if (!headless) SDL_GL_GetDrawableSize(window_, &width_, &height_);
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    // A failed constructor has already released the subsystem and left both pointers null; a
    // second quit would unbalance SDL's reference count.
    if (context_ || window_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::Resize(int width, int height) {
    if (!window_) return;
    if (headless_) {
        // The frame lives in our own frame buffer, so the offscreen size is just a number.
        width_ = width;
        height_ = height;
        return;
    }
    SDL_SetWindowSize(window_, width, height);
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
}

void Window::Swap() {
    if (window_ && !headless_) SDL_GL_SwapWindow(window_);
}

void Window::PumpEvents(const std::function<void(const SDL_Event&)>& handler, const std::function<void()>& onQuit) {
    if (!window_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT && onQuit) onQuit();
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !headless_)
            SDL_GL_GetDrawableSize(window_, &width_, &height_);
        // Runs after the size update, so a handler that asks for width() or height() gets the new
        // values. Quit events arrive here too.
        if (handler) handler(e);
    }
}
