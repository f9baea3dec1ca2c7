/*
 * Keeps process-wide device and application values in one state object that the static Device
 * methods share. The device id comes from a file under the data directory: the first request loads
 * or creates it, and later ones use the cached text until the directory or application name is set
 * again. Opening a URL goes through a check, a search for the opener program and a detached start,
 * and stops with a logged warning at the step that fails.
 */
#include "engine/platform/Device.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

struct DeviceState {
    std::string appName = "rally";
    fs::path dataPathOverride;
    std::string deviceId;
    bool deviceIdLoaded = false;
    std::string applicationId;
    std::string version;
    int screenWidth = 0, screenHeight = 0;
    int windowWidth = 0, windowHeight = 0;
    int sleepTimeout = Device::SystemSetting;
    std::string urlOpener = "xdg-open";
};

DeviceState& S() {
    static DeviceState s;
    return s;
}

const char* const kDeviceIdFile = "device_id";

std::string NewDeviceId() {
    std::random_device rd;
    static const char hex[] = "0123456789abcdef";
    std::string id;
    // Four 32-bit draws give 32 digits. Each draw is written lowest four bits first, so 0x12345678
    // becomes "87654321"; the order does not matter for a random id.
    for (int i = 0; i < 4; ++i) {
        uint32_t v = rd();
        for (int b = 0; b < 8; ++b) {
            id.push_back(hex[v & 0xf]);
            v >>= 4;
        }
    }
    return id;
}

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// A kept id is any short run of printable characters; an empty or binary file holds no id.
bool UsableId(const std::string& id) {
    if (id.empty() || id.size() > 128) return false;
    for (unsigned char c : id)
        if (c < 0x21 || c > 0x7e) return false;
    return true;
}

bool ReadIdFile(const fs::path& file, std::string& id) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    id = Trim(ss.str());
    return true;
}

// Writes the id to a temporary file and links it into place, so a reader never sees half a
// file and two processes starting at once agree on the first id written.
bool WriteIdFile(const fs::path& file, const std::string& id, std::string& winner) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    fs::path tmp = file;
    tmp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << id << '\n';
        // Flushed here because the destructor would hide a failed write, such as on a full disk,
        // and a cut-off id would then be put in place.
        out.flush();
        if (!out) {
            fs::remove(tmp, ec);
            return false;
        }
    }
    winner = id;
    bool ok;
    if (fs::exists(file, ec)) {
        // The file is there but holds no usable id: replace it.
        fs::rename(tmp, file, ec);
        ok = !ec;
    } else {
        // A hard link fails when the name already exists, whereas a rename would replace the file.
        // If two processes both find no file, the first link wins and the second reads that id
        // back as its winner instead of its own.
        fs::create_hard_link(tmp, file, ec);
        if (ec == std::errc::file_exists) {
            std::string other;
            if (ReadIdFile(file, other) && UsableId(other)) winner = other;
            ok = true;
        } else if (ec) {
            fs::rename(tmp, file, ec);  // filesystems without hard links
            ok = !ec;
        } else {
            ok = true;
        }
    }
    // After a hard link the temporary name is a second name for the same file and must go; after a
    // successful rename there is nothing left to remove. Errors here do not change the result.
    fs::remove(tmp, ec);
    return ok;
}

std::string EnvOrEmpty(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Finds `program` on PATH (or takes it as a path when it holds a slash).
std::string ResolveProgram(const std::string& program) {
    if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0 ? program : "";
    std::string path = EnvOrEmpty("PATH");
    if (path.empty()) path = "/usr/local/bin:/usr/bin:/bin";
    std::stringstream ss(path);
    std::string dir;
    while (std::getline(ss, dir, ':')) {
        // Empty entries are skipped rather than read as the current directory: with PATH
        // "/opt/bin::/usr/bin", only those two folders are tried, in that order.
        if (dir.empty()) continue;
        std::string candidate = dir + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

// Starts `program url` detached (double fork, so no zombie is left and the game never waits for
// the browser). Only async-signal-safe calls happen in the children. True when exec succeeded.
bool Spawn(const std::string& program, const std::string& url) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    // The argument text is copied before the fork, since allocating memory in the child is not
    // async-signal-safe. execv also wants writable char pointers, which these vectors supply.
    std::vector<char> arg0(program.begin(), program.end()), arg1(url.begin(), url.end());
    arg0.push_back('\0');
    arg1.push_back('\0');
    char* argv[] = {arg0.data(), arg1.data(), nullptr};

    pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (child == 0) {
        ::close(fds[0]);
        pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::setsid();
            ::execv(argv[0], argv);
            int err = errno;
            ssize_t ignored = ::write(fds[1], &err, sizeof err);
            (void)ignored;
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    ::close(fds[1]);
    // The parent has just closed its own write end; with it open, the read below would never see
    // end-of-file. The first child exits right after forking, so this wait is short and reaps it.
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Both results are needed. If the second fork fails, nothing is written and the read gives 0,
    // so only the child's exit code 1 tells of it; if exec fails, the child still exits with 0 and
    // the errno bytes in the pipe tell.
    int err = 0;
    ssize_t n;
    while ((n = ::read(fds[0], &err, sizeof err)) < 0 && errno == EINTR) {
    }
    ::close(fds[0]);
    // EOF (n == 0): the pipe closed on exec. A written errno: exec failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && n == 0;
}

// A refused URL is outside input: keep its log line short and free of control characters.
std::string Printable(const std::string& s) {
    std::string out;
    for (unsigned char c : s.substr(0, 200)) out.push_back(c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c));
    if (s.size() > 200) out += "...";
    return out;
}

}  // namespace

void Device::SetApplicationName(const std::string& name) {
    S().appName = name;
    // The name is part of the default data path, so the cached id may now belong to another
    // folder.
    S().deviceIdLoaded = false;
}

fs::path Device::dataPath() {
    const DeviceState& s = S();
    if (!s.dataPathOverride.empty()) return s.dataPathOverride;
    // A relative XDG_DATA_HOME is ignored, as the base directory specification asks, and HOME is
    // tried next. Without either, the folder is relative to the working directory, "rally-data"
    // for the default name.
    if (std::string xdg = EnvOrEmpty("XDG_DATA_HOME"); !xdg.empty() && xdg[0] == '/') return fs::path(xdg) / s.appName;
    if (std::string home = EnvOrEmpty("HOME"); !home.empty()) return fs::path(home) / ".local/share" / s.appName;
    return fs::path(s.appName + "-data");
}

void Device::SetDataPath(const fs::path& path) {
    S().dataPathOverride = path;
    S().deviceIdLoaded = false;
}

namespace {

// Reads the kept id, or makes and keeps a new one.
std::string LoadOrCreateDeviceId(const fs::path& file) {
    std::string id;
    std::error_code ec;
    const bool exists = fs::exists(file, ec);
    if (exists && ReadIdFile(file, id) && UsableId(id)) return id;
    if (exists) Log::Warning("device id file holds no usable id, writing a new one: " + file.string());
    std::string winner;
    if (!WriteIdFile(file, NewDeviceId(), winner)) {
        Log::Warning("could not store the device id in " + file.string() + "; it holds for this run only");
        // Empty only when the temporary file could not be written. If placing it failed, winner
        // already holds the generated id, and that one is kept.
        if (winner.empty()) winner = NewDeviceId();
    }
    return winner;
}

}  // namespace

const std::string& Device::deviceUniqueIdentifier() {
    DeviceState& s = S();
    if (!s.deviceIdLoaded) {
        s.deviceId = LoadOrCreateDeviceId(dataPath() / kDeviceIdFile);
        // Set even when storing failed, so later calls return the same id instead of making
        // another.
        s.deviceIdLoaded = true;
    }
    return s.deviceId;
}

void Device::SetApplicationIdentifier(const std::string& id) { S().applicationId = id; }
const std::string& Device::applicationIdentifier() { return S().applicationId; }
void Device::SetVersion(const std::string& version) { S().version = version; }
const std::string& Device::version() { return S().version; }

std::string Device::systemLanguage() {
    // The first variable with text decides, even if its language is unknown: LC_ALL=C with
    // LANG=tr_TR.UTF-8 gives "Unknown", not "Turkish".
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string v = EnvOrEmpty(var);
        if (!v.empty()) return LanguageFromLocale(v);
    }
    return "Unknown";
}

std::string Device::LanguageFromLocale(const std::string& locale) {
    // "ll_CC.codeset@modifier": only the language part matters.
    std::string lang;
    // "pt_BR.UTF-8" stops at the underscore and gives "pt", so "Portuguese"; "C" becomes "c",
    // matches no entry and gives "Unknown".
    for (char c : locale) {
        if (c == '_' || c == '.' || c == '@' || c == '-') break;
        lang.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    static const std::pair<const char*, const char*> names[] = {
        {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"},
        {"bg", "Bulgarian"}, {"ca", "Catalan"},    {"zh", "Chinese"},    {"cs", "Czech"},
        {"da", "Danish"},    {"nl", "Dutch"},      {"en", "English"},    {"et", "Estonian"},
        {"fo", "Faroese"},   {"fi", "Finnish"},    {"fr", "French"},     {"de", "German"},
        {"el", "Greek"},     {"he", "Hebrew"},     {"hu", "Hungarian"},  {"is", "Icelandic"},
        {"id", "Indonesian"}, {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},
        {"lv", "Latvian"},   {"lt", "Lithuanian"}, {"nb", "Norwegian"},  {"nn", "Norwegian"},
        {"no", "Norwegian"}, {"pl", "Polish"},     {"pt", "Portuguese"}, {"ro", "Romanian"},
        {"ru", "Russian"},   {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"},
        {"sl", "Slovenian"}, {"es", "Spanish"},    {"sv", "Swedish"},    {"th", "Thai"},
        {"tr", "Turkish"},   {"uk", "Ukrainian"},  {"vi", "Vietnamese"},
    };
    for (const auto& [code, name] : names)
        if (lang == code) return name;
    return "Unknown";
}

void Device::SetScreenSize(int width, int height) {
    S().screenWidth = width;
    S().screenHeight = height;
}
int Device::screenWidth() { return S().screenWidth; }
int Device::screenHeight() { return S().screenHeight; }

void Device::SetWindowSize(int width, int height) {
    S().windowWidth = width;
    S().windowHeight = height;
}
int Device::windowWidth() { return S().windowWidth; }
int Device::windowHeight() { return S().windowHeight; }

void Device::setSleepTimeout(int seconds) { S().sleepTimeout = seconds; }
int Device::sleepTimeout() { return S().sleepTimeout; }

bool Device::IsOpenableUrl(const std::string& url) {
    std::string lower;
    for (char c : url.substr(0, 8)) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    size_t hostStart;
    if (lower.rfind("https://", 0) == 0) hostStart = 8;
    else if (lower.rfind("http://", 0) == 0) hostStart = 7;
    else return false;
    if (hostStart >= url.size() || url[hostStart] == '/' || url[hostStart] == '?' || url[hostStart] == '#') return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool Device::OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning("OpenURL refused (only http and https URLs are opened): " + Printable(url));
        return false;
    }
    const std::string program = ResolveProgram(S().urlOpener);
    if (program.empty()) {
        Log::Warning("OpenURL: no URL opener found (" + S().urlOpener + ")");
        return false;
    }
    if (!Spawn(program, url)) {
        Log::Warning("OpenURL: could not start " + program);
        return false;
    }
    return true;
}

void Device::SetUrlOpener(const std::string& program) { S().urlOpener = program.empty() ? "xdg-open" : program; }

void Device::Quit() { Application::Quit(); }

// Assigns into the existing object, so references returned earlier stay bound but now read the
// default values.
void Device::ResetForTests() { S() = DeviceState{}; }
