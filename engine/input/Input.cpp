/*
 * Collects SDL events and scripted calls into one shared State that the getters read. BeginFrame
 * clears the one-frame flags and ages touches, then moves the smoothed axes and finally the
 * sensors, which depend on them; flags set after it last until the next BeginFrame. Key and axis
 * names are turned into integer slots that index the key and analogue vectors. The left mouse
 * button runs through the same touch functions as fingers, and controller buttons outside the
 * D-pad become named keys through SetKey.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"

namespace {
constexpr float kAxisSpeed = 3.0f;   // key axes ramp and fall back at 3 units per second
constexpr float kDeadZone = 0.19f;   // analogue values below this read as 0

// A press and release between two BeginFrame calls leaves down and up both true with held false,
// so a quick tap is still seen.
struct KeyState {
    bool held = false, down = false, up = false;
};

struct State {
    std::vector<KeyState> keys;  // by name slot
    std::vector<float> analog;   // by name slot
    float smoothH = 0, smoothV = 0;
    bool mouse[3] = {}, mouseDown[3] = {}, mouseUp[3] = {};
    Vector2 mousePos;
    std::vector<Touch> touches;
    // Ids lifted in the same frame they began; the next BeginFrame marks them Ended.
    std::vector<int> pendingUp;
    std::map<int64_t, int> fingers;  // SDL finger id -> touch id
    Vector3 accel{0, 0, -1};
    // While true, UpdateSensors keeps accel as it was set instead of deriving it from the steering
    // axis.
    bool accelFixed = false;
    Gyroscope gyro;
    bool compensate = false;
    int width = 1280, height = 720;
    bool anyDown = false;
    float stickX = 0, stickY = 0, dpadX = 0, dpadY = 0;
    bool installed = false;
};

State& S() {
    static State s;
    return s;
}

// Lowers first, then applies the aliases, so "Enter" and "RETURN" both give "return". The unsigned
// char cast is needed because tolower is undefined for negative values other than EOF.
std::string Normalize(std::string_view name) {
    std::string n(name);
    for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const std::unordered_map<std::string, std::string> aliases = {
        {"leftarrow", "left"}, {"rightarrow", "right"}, {"uparrow", "up"}, {"downarrow", "down"},
        {"enter", "return"},   {"esc", "escape"},      {"spacebar", "space"}};
    if (auto it = aliases.find(n); it != aliases.end()) return it->second;
    return n;
}

// is_transparent lets find take a string_view without building a std::string. Mixing the two is
// valid because the standard makes their hashes equal for equal text.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Key and axis names are read every frame: each spelling is lowered and resolved once, to a slot
// shared by every spelling of the same name. Slots outlive Reset.
struct Names {
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> bySpelling;
    std::unordered_map<std::string, int> byName;  // normalized
};

// A new name gets the current size of byName as its slot, so slots run 0, 1, 2 without gaps and
// can index vectors. A new spelling of a known name gets the existing slot: after "Left" has one,
// "LeftArrow" resolves to the same number. Names that are only queried take a slot too.
int Slot(std::string_view spelling) {
    static Names names;
    if (auto it = names.bySpelling.find(spelling); it != names.bySpelling.end()) return it->second;
    const int slot = names.byName.try_emplace(Normalize(spelling), static_cast<int>(names.byName.size())).first->second;
    names.bySpelling.emplace(std::string(spelling), slot);
    return slot;
}

// Returns null for a slot that no key state was stored for yet, so a query does not grow the
// vector.
const KeyState* FindKey(int slot) {
    auto& keys = S().keys;
    return static_cast<size_t>(slot) < keys.size() ? &keys[static_cast<size_t>(slot)] : nullptr;
}

// Growing may move the elements, so pointers from FindKey and references from earlier calls must
// not be kept across this one.
KeyState& KeyAt(int slot) {
    auto& keys = S().keys;
    if (static_cast<size_t>(slot) >= keys.size()) keys.resize(static_cast<size_t>(slot) + 1);
    return keys[static_cast<size_t>(slot)];
}

bool Held(int slot) {
    const KeyState* k = FindKey(slot);
    return k && k->held;
}

// Runs during static initialisation, which works because Slot keeps its table in a function-local
// static built on first use.
const int kHorizontal = Slot("horizontal"), kVertical = Slot("vertical");

// -1, 0 or 1 from the arrow and WASD keys.
float KeyAxis(int axis) {
    static const int right = Slot("right"), d = Slot("d"), left = Slot("left"), a = Slot("a");
    static const int up = Slot("up"), w = Slot("w"), down = Slot("down"), s = Slot("s");
    // Opposite directions cancel: right and left together give 1 - 1 = 0. Two keys for the same
    // direction still count as 1.
    if (axis == kHorizontal) return static_cast<float>((Held(right) || Held(d)) - (Held(left) || Held(a)));
    if (axis == kVertical) return static_cast<float>((Held(up) || Held(w)) - (Held(down) || Held(s)));
    return 0.0f;
}

float Analog(int axis) {
    auto& a = S().analog;
    return static_cast<size_t>(axis) < a.size() ? a[static_cast<size_t>(axis)] : 0.0f;
}

float& AnalogAt(int axis) {
    auto& a = S().analog;
    if (static_cast<size_t>(axis) >= a.size()) a.resize(static_cast<size_t>(axis) + 1, 0.0f);
    return a[static_cast<size_t>(axis)];
}

// A D-pad direction wins over the stick on each axis separately. This overwrites whatever SetAxis
// stored for the two axes.
void UpdateControllerAxes() {
    State& s = S();
    AnalogAt(kHorizontal) = s.dpadX != 0 ? s.dpadX : s.stickX;
    AnalogAt(kVertical) = s.dpadY != 0 ? s.dpadY : s.stickY;
}

// A change of direction restarts from 0: from 1 towards -1 with dt 0.1 the result is -0.3, not
// 0.7. A released key has target 0 and skips the snap, so 1 falls to 0.7.
float Smooth(float current, float target, float dt) {
    if (target != 0.0f && current != 0.0f && (target > 0) != (current > 0)) current = 0.0f;  // snap through zero
    return Math::MoveTowards(current, target, kAxisSpeed * dt);
}

// The pointer goes into the touches vector and is valid only until a touch is added or erased.
Touch* FindTouch(int id) {
    for (Touch& t : S().touches)
        if (t.fingerId == id) return &t;
    return nullptr;
}

int MouseIndex(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

// Controller buttons in the designer's engine's numbering for a desktop pad.
int ControllerButton(uint8_t b) {
    // The result becomes the number in a "JoystickButton" key name; SetJoystickButton drops the -1
    // given for other buttons.
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return 0;
        case SDL_CONTROLLER_BUTTON_B: return 1;
        case SDL_CONTROLLER_BUTTON_X: return 2;
        case SDL_CONTROLLER_BUTTON_Y: return 3;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return 4;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return 5;
        case SDL_CONTROLLER_BUTTON_BACK: return 6;
        case SDL_CONTROLLER_BUTTON_START: return 7;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return 8;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return 9;
        case SDL_CONTROLLER_BUTTON_GUIDE: return 10;
        default: return -1;
    }
}

void MouseButton(int i, bool down) {
    State& s = S();
    if (i < 0) return;
    // Flags are raised only on a real change, so a repeated press or release leaves them alone.
    if (down && !s.mouse[i]) s.mouseDown[i] = true;
    if (!down && s.mouse[i]) s.mouseUp[i] = true;
    s.mouse[i] = down;
    // The left button doubles as touch 0, which begins at mousePos, so callers must update the
    // position first.
    if (i == 0) {
        if (down) Input::TouchDown(0, s.mousePos);
        else Input::TouchUp(0);
    }
}

// Uses the normal release path, so GetKeyUp and GetMouseButtonUp report these releases until the
// next BeginFrame. Calling it with nothing held changes no flags.
void ReleaseAll() {
    State& s = S();
    for (KeyState& k : s.keys)
        if (k.held) {
            k.held = false;
            k.up = true;
        }
    for (int i = 0; i < 3; ++i) MouseButton(i, false);
    s.stickX = s.stickY = s.dpadX = s.dpadY = 0;
    UpdateControllerAxes();
}

void UpdateSensors(float dt) {
    State& s = S();
    if (!s.accelFixed) {
        // Desktop stand-in: steering tilts the "device" sideways.
        float x = Math::Clamp(Input::GetAxis("Horizontal"), -1.0f, 1.0f);
        // Builds a vector of length 1: x = 0.6 gives z = -0.8. The max keeps rounding from passing
        // a negative number to sqrt.
        s.accel = {x, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - x * x))};
    }
    // Must be saved before the attitude is overwritten, since the angular speed comes from the
    // difference between the two.
    Quaternion previous = s.gyro.attitude;
    s.gyro.gravity = s.accel;
    s.gyro.attitude = Quaternion::FromToRotation({0, 0, -1}, s.accel.normalized());
    s.gyro.userAcceleration = Vector3::zero();
    // With dt 0 the last rotation rate is kept, which avoids a division by zero.
    if (dt > 0.0f) {
        float angle = 0;
        Vector3 axis;
        (s.gyro.attitude * Quaternion::Inverse(previous)).ToAngleAxis(angle, axis);
        // Takes the short way round: a turn of 350 degrees counts as -10.
        if (angle > 180.0f) angle -= 360.0f;
        s.gyro.rotationRate = axis * (angle * Math::Deg2Rad / dt);
        if (!s.gyro.rotationRate.isFinite()) s.gyro.rotationRate = Vector3::zero();
    }
}
}  // namespace

void Input::Install() {
    State& s = S();
    // The flag keeps a second call from adding the hooks twice; the Shutdown hook clears it so
    // that a later Install can add them again.
    if (s.installed) return;
    s.installed = true;
    Engine::Get().AddHook(EnginePhase::PollInput, [] { BeginFrame(Time::unscaledDeltaTime()); }, -100);
    Engine::Get().AddHook(EnginePhase::Shutdown, [] { S().installed = false; });
}

void Input::BeginFrame(float dt) {
    State& s = S();
    s.anyDown = false;
    for (KeyState& k : s.keys) k.down = k.up = false;
    for (int i = 0; i < 3; ++i) s.mouseDown[i] = s.mouseUp[i] = false;
    // Ended touches stayed readable for the rest of their frame and leave the list here.
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero();
    }
    // Has to follow the erase and the ageing loop, which would otherwise remove the Ended phase or
    // turn it into Stationary. A finger that goes down and up in frame 1 is Began in frame 1,
    // Ended in frame 2 and gone in frame 3.
    for (int id : s.pendingUp)
        if (Touch* t = FindTouch(id)) t->phase = TouchPhase::Ended;
    s.pendingUp.clear();
    s.smoothH = Smooth(s.smoothH, KeyAxis(kHorizontal), dt);
    s.smoothV = Smooth(s.smoothV, KeyAxis(kVertical), dt);
    // Comes after smoothing because the simulated tilt reads GetAxis("Horizontal").
    UpdateSensors(dt);
}

// The installed flag survives because the hooks are still registered; losing it would let Install
// add BeginFrame a second time. The window size survives as well.
void Input::Reset() {
    State& s = S();
    bool installed = s.installed;
    int w = s.width, h = s.height;
    s = State{};
    s.installed = installed;
    s.width = w;
    s.height = h;
}

bool Input::GetKey(std::string_view name) {
    const KeyState* k = FindKey(Slot(name));
    return k && k->held;
}

bool Input::GetKeyDown(std::string_view name) {
    const KeyState* k = FindKey(Slot(name));
    return k && k->down;
}

bool Input::GetKeyUp(std::string_view name) {
    const KeyState* k = FindKey(Slot(name));
    return k && k->up;
}

// Counts held mouse buttons as well as keys, but not fingers.
bool Input::anyKey() {
    for (const KeyState& k : S().keys)
        if (k.held) return true;
    return std::any_of(std::begin(S().mouse), std::end(S().mouse), [](bool b) { return b; });
}

// Raised by SetKey, so keyboard and joystick buttons count and mouse buttons do not. It stays true
// until the next BeginFrame even if the key is released.
bool Input::anyKeyDown() { return S().anyDown; }

// Only a change of state raises a flag, so pressing a held key again is not a new press.
void Input::SetKey(std::string_view name, bool down) {
    if (name.empty()) return;
    KeyState& k = KeyAt(Slot(name));
    if (down && !k.held) {
        k.down = true;
        S().anyDown = true;
    }
    if (!down && k.held) k.up = true;
    k.held = down;
}

std::string Input::JoystickButtonName(int n) {
    if (n < 0 || n >= kJoystickButtons) return {};
    return "JoystickButton" + std::to_string(n);
}

void Input::SetJoystickButton(int n, bool down) {
    if (n < 0 || n >= kJoystickButtons) return;
    SetKey(JoystickButtonName(n), down);
}

float Input::GetAxis(std::string_view name) {
    const int n = Slot(name);
    float smooth = n == kHorizontal ? S().smoothH : (n == kVertical ? S().smoothV : 0.0f);
    // The key value wins until it has fallen all the way to 0, even after the key is released;
    // only then does the analogue value show.
    if (smooth != 0.0f) return smooth;
    float a = Analog(n);
    // Values past the dead zone are not rescaled: 0.1 reads 0, while 0.5 stays 0.5.
    return std::fabs(a) < kDeadZone ? 0.0f : a;
}

// Reads the keys directly, without the ramp. An analogue value past the dead zone becomes a full
// step, so -0.5 gives -1.
float Input::GetAxisRaw(std::string_view name) {
    const int n = Slot(name);
    float k = KeyAxis(n);
    if (k != 0.0f) return k;
    float a = Analog(n);
    if (std::fabs(a) < kDeadZone) return 0.0f;
    return a > 0 ? 1.0f : -1.0f;
}

// NaN and infinity are ignored and leave the old value; 1.7 is stored as 1.
void Input::SetAxis(std::string_view name, float value) {
    if (!std::isfinite(value)) return;
    AnalogAt(Slot(name)) = Math::Clamp(value, -1.0f, 1.0f);
}

Vector3 Input::mousePosition() { return {S().mousePos.x, S().mousePos.y, 0.0f}; }

bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().mouse[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().mouseDown[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && S().mouseUp[b]; }

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int i) {
    auto& t = S().touches;
    if (i < 0 || i >= static_cast<int>(t.size())) return Touch{};
    return t[static_cast<size_t>(i)];
}

// Refers to the live list, which later touch calls and BeginFrame change.
const std::vector<Touch>& Input::touches() { return S().touches; }

void Input::TouchDown(int id, Vector2 position) {
    // A second down for a finger that is still down counts as a move, so it does not begin twice.
    if (Touch* t = FindTouch(id); t && t->phase != TouchPhase::Ended) {
        TouchMove(id, position);
        return;
    }
    // An ended touch with this id may still be listed; removing it keeps ids unique for FindTouch.
    std::erase_if(S().touches, [id](const Touch& t) { return t.fingerId == id; });
    Touch t;
    t.fingerId = id;
    t.position = position;
    t.phase = TouchPhase::Began;
    S().touches.push_back(t);
}

void Input::TouchMove(int id, Vector2 position) {
    Touch* t = FindTouch(id);
    if (!t || t->phase == TouchPhase::Ended) return;
    // Adds up all moves of one frame: x going 10, 14, 20 gives 4 + 6 = 10. BeginFrame sets it back
    // to zero.
    t->deltaPosition = t->deltaPosition + (position - t->position);
    t->position = position;
    // Began is kept for the whole first frame, so a move right after the press does not hide it.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void Input::TouchUp(int id) {
    Touch* t = FindTouch(id);
    if (!t) return;
    if (t->phase == TouchPhase::Began) S().pendingUp.push_back(id);  // seen down for one frame first
    else t->phase = TouchPhase::Ended;
}

Vector3 Input::acceleration() { return S().accel; }

void Input::SetAcceleration(Vector3 g) {
    if (!g.isFinite()) return;
    S().accel = g;
    S().accelFixed = true;
    // Gravity and attitude are updated at once, so readers need not wait for the next BeginFrame.
    S().gyro.gravity = g;
    S().gyro.attitude = Quaternion::FromToRotation({0, 0, -1}, g.normalized());
}

// The fixed reading stays visible until the next BeginFrame derives a new one from the steering
// axis.
void Input::ClearAcceleration() { S().accelFixed = false; }

// A live, writable reference. UpdateSensors overwrites gravity, attitude and userAcceleration each
// frame but leaves enabled and updateInterval to the caller.
Gyroscope& Input::gyro() { return S().gyro; }

bool Input::compensateSensors() { return S().compensate; }

void Input::setCompensateSensors(bool on) { S().compensate = on; }

void Input::SetScreenSize(int width, int height) {
    if (width > 0) S().width = width;
    if (height > 0) S().height = height;
}

int Input::screenWidth() { return S().width; }
int Input::screenHeight() { return S().height; }

void Input::ProcessEvent(const SDL_Event& e) {
    State& s = S();
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A repeat that arrives after ReleaseAll would otherwise press the key again.
            if (e.key.repeat) break;
            const char* name = SDL_GetKeyName(e.key.keysym.sym);
            if (name && *name) SetKey(name, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_MOUSEMOTION:
            // SDL also makes mouse events out of touches; the finger events below already cover
            // those, so they would count twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            // SDL counts y from the top: with height 720, y = 20 becomes 700.
            s.mousePos = {static_cast<float>(e.motion.x), static_cast<float>(s.height - e.motion.y)};
            if (s.mouse[0]) TouchMove(0, s.mousePos);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            s.mousePos = {static_cast<float>(e.button.x), static_cast<float>(s.height - e.button.y)};
            MouseButton(MouseIndex(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_FINGERDOWN: {
            // Finds the lowest free id from 1 up, as 0 belongs to the mouse. The map is ordered by
            // SDL finger id, not by touch id, so the scan repeats after each hit: with ids stored
            // in the order 2, 1 the first pass moves to 2, the second to 3, and the third finds it
            // free.
            int id = 1;
            for (bool taken = true; taken; ) {
                taken = false;
                for (auto& [f, t] : s.fingers)
                    if (t == id) {
                        taken = true;
                        ++id;
                    }
            }
            s.fingers[e.tfinger.fingerId] = id;
            TouchDown(id, {e.tfinger.x * s.width, (1.0f - e.tfinger.y) * s.height});
            break;
        }
        case SDL_FINGERMOTION:
            if (auto it = s.fingers.find(e.tfinger.fingerId); it != s.fingers.end())
                TouchMove(it->second, {e.tfinger.x * s.width, (1.0f - e.tfinger.y) * s.height});
            break;
        case SDL_FINGERUP:
            if (auto it = s.fingers.find(e.tfinger.fingerId); it != s.fingers.end()) {
                // Applies the final position before the lift, because TouchMove ignores a touch
                // that has ended.
                TouchMove(it->second, {e.tfinger.x * s.width, (1.0f - e.tfinger.y) * s.height});
                TouchUp(it->second);
                s.fingers.erase(it);
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // Here which is a device index, while in the removal event it is an instance id.
            if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_GameControllerOpen(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which)) SDL_GameControllerClose(pad);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: s.dpadX = down ? -1.0f : 0.0f; break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: s.dpadX = down ? 1.0f : 0.0f; break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP: s.dpadY = down ? 1.0f : 0.0f; break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN: s.dpadY = down ? -1.0f : 0.0f; break;
                default: SetJoystickButton(ControllerButton(e.cbutton.button), down);
            }
            UpdateControllerAxes();
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // The lowest raw value, -32768, divides to slightly below -1, hence the clamp.
            float v = Math::Clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) s.stickX = v;
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) s.stickY = -v;  // SDL's y points down
            UpdateControllerAxes();
            break;
        }
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            // Pads SDL knows as game controllers arrive as controller events instead.
            if (SDL_GameControllerFromInstanceID(e.jbutton.which)) break;
            SetJoystickButton(e.jbutton.button, e.type == SDL_JOYBUTTONDOWN);
            break;
        case SDL_JOYAXISMOTION:
            if (SDL_GameControllerFromInstanceID(e.jaxis.which)) break;
            if (e.jaxis.axis == 0) s.stickX = Math::Clamp(e.jaxis.value / 32767.0f, -1.0f, 1.0f);
            if (e.jaxis.axis == 1) s.stickY = -Math::Clamp(e.jaxis.value / 32767.0f, -1.0f, 1.0f);
            UpdateControllerAxes();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Releases input first, so code run by SendFocus already sees the keys up.
                ReleaseAll();
                Application::SendFocus(false);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                Application::SendFocus(true);
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SetScreenSize(e.window.data1, e.window.data2);
            break;
        default: break;
    }
}
