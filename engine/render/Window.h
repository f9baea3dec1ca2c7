#pragma once
#include <functional>
#include <string>

struct SDL_Window;
union SDL_Event;

/// The SDL window with its OpenGL 3.3 core context, or (headless) a hidden window on SDL's
/// offscreen video driver, which gives a real GL context through EGL without a display.
class Window {
public:
    /// Creates the window and context; check ok() and error().
    Window(const std::string& title, int width, int height, bool headless, bool vsync, bool resizable);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool ok() const { return context_ != nullptr; }
    const std::string& error() const { return error_; }
    bool headless() const { return headless_; }
    /// Drawable size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    void Resize(int width, int height);

    /// Shows the back buffer (nothing headless).
    void Swap();
    /// Polls every pending SDL event: window size changes update the size, quit requests call
    /// onQuit, and every event goes to handler.
    void PumpEvents(const std::function<void(const SDL_Event&)>& handler, const std::function<void()>& onQuit);

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::string error_;
    bool headless_;
    int width_, height_;
};
