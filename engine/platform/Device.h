#pragma once
#include <filesystem>
#include <string>

/// The kind of machine the game runs on. This build only ever reports Desktop.
enum class PlatformKind { Desktop, Android, IPhone };

/// Device and application values: data directory, device id, application id and version,
/// system language, screen and window size, platform kind, screen sleep time-out, opening URLs
/// and quitting. Every value is process-wide; the app fills what it knows at start-up.
class Device {
public:
    /// Screen sleep time-out meaning "never sleep".
    static constexpr int NeverSleep = -1;
    /// Screen sleep time-out meaning "use the system's own setting".
    static constexpr int SystemSetting = -2;

    /// Name of the folder under the user's data directory (default "rally").
    static void SetApplicationName(const std::string& name);
    /// The data directory: the one set by SetDataPath (--data-dir), else $XDG_DATA_HOME/<name>,
    /// else ~/.local/share/<name>. Not created by this call.
    static std::filesystem::path dataPath();
    /// Overrides the data directory (--data-dir); an empty path returns to the default.
    /// The device id is read again from the new directory on its next use.
    static void SetDataPath(const std::filesystem::path& path);

    /// The device's unique id: 32 hex digits made once and kept in <data>/device_id. An existing
    /// file is never replaced unless it holds no usable id. When the file cannot be written the
    /// id still holds for the rest of the run.
    static const std::string& deviceUniqueIdentifier();

    /// The application's package identifier (set by the app from its build).
    static void SetApplicationIdentifier(const std::string& id);
    static const std::string& applicationIdentifier();
    /// The application's version string (set by the app from its build).
    static void SetVersion(const std::string& version);
    static const std::string& version();

    /// The system language's name ("English", "Turkish", ... or "Unknown") from LC_ALL,
    /// LC_MESSAGES or LANG, in that order of precedence.
    static std::string systemLanguage();
    /// The language name for a locale text such as "tr_TR.UTF-8"; "Unknown" when not known.
    static std::string LanguageFromLocale(const std::string& locale);

    /// Size of the screen (display) in pixels; filled by the renderer. 0 until then.
    static void SetScreenSize(int width, int height);
    static int screenWidth();
    static int screenHeight();
    /// Size of the game's window (the current resolution) in pixels; filled by the renderer.
    static void SetWindowSize(int width, int height);
    static int windowWidth();
    static int windowHeight();

    static PlatformKind platform() { return PlatformKind::Desktop; }

    /// Screen sleep time-out in seconds (or NeverSleep / SystemSetting). Kept, has no effect on
    /// a desktop.
    static void setSleepTimeout(int seconds);
    static int sleepTimeout();

    /// Opens an http or https URL in the user's browser through the URL opener program (xdg-open),
    /// the URL passed as its single argument, never through a shell. Anything else is refused
    /// and logged. True when the opener was started.
    static bool OpenURL(const std::string& url);
    /// True for the URLs OpenURL accepts: http:// or https://, a host, no spaces or control
    /// characters.
    static bool IsOpenableUrl(const std::string& url);
    /// The program OpenURL runs (default "xdg-open", looked up on PATH); tests point it at a stub.
    static void SetUrlOpener(const std::string& program);

    /// Asks the frame loop to stop after this frame.
    static void Quit();

    /// Forgets every value set at run time (between unit tests).
    static void ResetForTests();
};
