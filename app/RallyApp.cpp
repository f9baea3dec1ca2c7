/*
 * Runs the program from its options to an exit code. Run either hands over to the profile tool or
 * loads content, picks a clock, starts the subsystems and enters the frame loop. Scene loads set
 * up the requested race, drive or fly-through, and an end-of-frame hook watches for signals and
 * failed outputs. Callbacks cannot return a code, so they set exitCode_ and ask the engine to
 * quit. The result is 0 for success, 1 for a failure, 2 for a refused request, or 128 plus the
 * signal number: SIGTERM, 15, gives 143.
 */
#include "app/RallyApp.h"

#include <csignal>
#include <cstdio>
#include <filesystem>

#include "app/FrameStats.h"
#include "app/PlayRequest.h"
#include "app/ProfileReport.h"
#include "app/RaceReport.h"
#include "app/RaceTelemetry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/boot/EngineSubsystems.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Timing.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptSource.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Device.h"
#include "engine/platform/ServiceOverlayView.h"
#include "engine/render/Camera.h"
#include "engine/render/FlythroughCamera.h"
#include "engine/render/RenderSystem.h"
#include "engine/save/SaveStore.h"
#include "engine/save/SaveTransaction.h"
#include "engine/ui/TouchInputBridge.h"
#include "engine/ui/UiDump.h"
#include "foundation/ContentError.h"
#include "foundation/LicenseCourseObj.h"
#include "foundation/ModeCore.h"
#include "race/GameManager.h"
#include "race/LevelManager.h"
#include "scenes/GameContent.h"
#include "vehicles/devtools/DriveHarness.h"

namespace {
// The signal that asked the run to stop (SIGTERM, SIGINT), 0 while none did. The frame loop
// stops at the end of the frame, so the files the run writes are closed whole.
volatile std::sig_atomic_t stopSignal = 0;

// Just stores the number, because very little else may be done inside a signal handler. The
// end-of-frame hook acts on it.
void OnStopSignal(int sig) { stopSignal = sig; }

void ReportWriteFailure(const std::string& path, const std::string& reason) {
    std::fprintf(stderr, "rally: cannot write %s: %s\n", path.c_str(), reason.c_str());
}
}  // namespace

RallyApp::RallyApp(RallyOptions options) : options_(std::move(options)) {}

RallyApp::~RallyApp() = default;

bool RallyApp::StartSubsystems() {
    SubsystemConfig cfg;
    cfg.appId = RALLY_APP_ID;
    cfg.appVersion = RALLY_APP_VERSION;
    cfg.dataDir = options_.dataDir;
    cfg.http = true;
    cfg.serverUrl = options_.server;
    // The last hits of a session (its end, the quit events) get a second to reach the services.
    cfg.httpShutdownWaitMs = 1000;
    // Headless runs stay quiet unless asked to record; a machine without sound gets the
    // silent device either way.
    cfg.audio = true;
    cfg.audioSettings.outputFile = options_.audioOut;
    // Silence needs both conditions: a headless run that names an output file still mixes sound,
    // and a windowed run plays it.
    cfg.audioSettings.silent = options_.headless && options_.audioOut.empty();
    cfg.physics = true;
    cfg.input = true;
    cfg.renderer = true;
    // Each name other than "null" selects the GL backend here.
    cfg.render.backend = options_.renderer == "null" ? RenderBackendKind::Null : RenderBackendKind::GL;
    cfg.render.headless = options_.headless;
    cfg.render.width = options_.width;
    cfg.render.height = options_.height;
    // A window that cannot open is the end of a windowed run; headless frames can go on without
    // a renderer.
    cfg.nullRendererFallback = options_.headless;
    cfg.screenshotEvery = options_.screenshotEvery;
    cfg.screenshotPattern = options_.screenshot;
    cfg.ui = true;
    if (!EngineSubsystems::Start(cfg)) {
        std::fprintf(stderr, "rally: cannot open the game window; run with --headless to play without one\n");
        return false;
    }
    // A bad script fails the start like a missing window does, so the run ends before the first
    // scene is loaded.
    if (!options_.inputScript.empty()) {
        try {
            InputScriptSource::Install(std::make_shared<InputScriptSource>(InputScript::Load(options_.inputScript)));
        } catch (const InputScriptError& e) {
            std::fprintf(stderr, "rally: bad input script: %s\n", e.what());
            return false;
        }
    }
    return true;
}

// Each failure sets an exit code, asks for the end of the run and returns, so the race is started
// only when the request and its outputs are ready. The telemetry and the report are set up before
// Start so that they are in place when the race begins.
void RallyApp::StartPlay() {
    GameManager* gm = GameManager::Instance;
    if (!gm || !gm->Ready()) {
        std::fprintf(stderr, "rally: --play: the game manager did not start\n");
        exitCode_ = 1;
        Engine::Get().RequestQuit();
        return;
    }
    const PlayRequest request = PlayRequest::Parse(options_.play, options_.vehicle);
    if (const std::string refusal = request.Check(*gm); !refusal.empty()) {
        std::fprintf(stderr, "rally: %s\n", refusal.c_str());
        // 2 marks a request that was refused, while the other failures here use 1.
        exitCode_ = 2;
        Engine::Get().RequestQuit();
        return;
    }
    if (!options_.telemetry.empty()) {
        std::string why;
        raceTelemetry_ = RaceTelemetry::Create(options_.telemetry, why);
        if (!raceTelemetry_) {
            ReportWriteFailure(options_.telemetry, why);
            exitCode_ = 1;
            Engine::Get().RequestQuit();
            return;
        }
    }
    if (!options_.raceReport.empty()) {
        report_ = std::make_unique<RaceReport>(options_.raceReport, request.mode);
        // Attached before the race is set up, so the balance it remembers is the one from before
        // the race.
        report_->Attach();
    }
    // Start loads just the licence scene. The course is remembered here so that StartLicenceCourse
    // can find its object once that scene is there. The licence itself is needed only as an output
    // of the lookup.
    if (request.mode == "licence") {
        License* license = nullptr;
        request.FindCourse(*gm, license, licenceCourse_);
    }
    request.Start(*gm);
}

// Called at the end of each frame and returns early until the licence scene offers its course
// objects. After the start the flag turns further calls into no-ops.
void RallyApp::StartLicenceCourse() {
    if (!licenceCourse_ || licenceCourseStarted_) return;
    LevelManager* lm = LevelManager::Instance;
    GameManager* gm = GameManager::Instance;
    if (!lm || !gm || !gm->isLicenseMode()) return;
    std::vector<Ref<LicenseCourseObj>>* objs = lm->CurrentCourseObjs();
    if (!objs) return;
    for (const Ref<LicenseCourseObj>& obj : *objs) {
        // Compared by address: the scene object must refer to the same catalogue course that
        // FindCourse returned.
        if (!obj || obj->course != licenceCourse_) continue;
        // Set before the call, so that nothing run by the start can lead to a second one.
        licenceCourseStarted_ = true;
        lm->SelectAndStartCourse(obj.get());
        return;
    }
}

void RallyApp::ReportMenuRace(Scene* scene) {
    GameManager* gm = GameManager::Instance;
    const ModeCore* core = gm ? gm->currentModeCore() : nullptr;
    // An existing report means that an earlier race already has it, so the first race from the
    // menus is the one reported. Runs with --play attach their own report in StartPlay.
    if (report_ || options_.raceReport.empty() || !options_.play.empty() || !core) return;
    // A mode may already be chosen while these scenes load, but no race runs in them.
    if (scene->name() == "Intro" || scene->name() == "Menu") return;
    // The report's mode names, as --play spells them.
    std::string mode;
    switch (core->modeType) {
        case ModeClass::Career: mode = "career"; break;
        case ModeClass::Arena: mode = "arena"; break;
        case ModeClass::LicenseMode: mode = "licence"; break;
        // Every other mode class, including plain training, is reported as training.
        default: mode = "training"; break;
    }
    report_ = std::make_unique<RaceReport>(options_.raceReport, mode);
    // A run through the menus belongs to the player and goes on after the report.
    report_->endsRun = false;
    report_->Attach();
}

void RallyApp::OnSceneLoaded(Scene* scene) {
    ReportMenuRace(scene);
    // The race is set up from the menu, where the selection screens set it up.
    if (!options_.play.empty() && !playStarted_ && scene->name() == "Menu") {
        // Stays set, so a later return to the menu does not start the request a second time.
        playStarted_ = true;
        Timing::CallDelayedRealtime(0.0f, [this] { StartPlay(); });
    }
    if (options_.drive && scene->name() == options_.scene) {
        // The car goes on the track once the scene has run its first frame.
        Timing::CallDelayedRealtime(0.0f, [this] {
            DriveHarness::Options drive;
            drive.vehicleId = options_.vehicle;
            // In a drive run the harness writes the telemetry file; in a --play run a
            // RaceTelemetry object does.
            drive.telemetryPath = options_.telemetry;
            drive_ = DriveHarness::Start(drive);
            if (!drive_) {
                exitCode_ = 1;
                Engine::Get().RequestQuit();
            }
        });
    }
    if (options_.flythrough && scene->name() == options_.scene) {
        Camera* cam = Camera::main();
        // The camera component needs a camera to sit on, so the run ends here before one is added.
        if (!cam) {
            Log::Error("rally: --flythrough: the scene has no main camera");
            exitCode_ = 1;
            Engine::Get().RequestQuit();
            return;
        }
        auto* fly = cam->gameObject()->AddComponent<FlythroughCamera>();
        if (!fly->SetRouteFromCircuit()) {
            Log::Error("rally: --flythrough: the scene has no route");
            exitCode_ = 1;
            Engine::Get().RequestQuit();
        }
    }
}

void RallyApp::DumpUi(const std::string& path) {
    // After one failure no further dump is tried, so the error is reported once. The stored reason
    // also makes OutputFailed end the run.
    if (!uiDumpError_.empty()) return;
    std::string why;
    if (UiDump::Write(path, why)) return;
    uiDumpError_ = why;
    ReportWriteFailure(path, why);
}

void RallyApp::DumpUiWithScreenshot() {
    // The same frames the screenshots are taken of, under the same numbers.
    if (options_.uiDump.empty() || options_.screenshotEvery <= 0 || !RenderSystem::initialized()) return;
    const int frame = RenderSystem::stats().frame;
    // Frame 0 is left out, and the remembered number keeps a frame from being dumped twice when
    // the render count has not moved. With an interval of 50 the dumps are of frames 50, 100 and
    // so on.
    if (frame > 0 && frame % options_.screenshotEvery == 0 && frame != lastDumpFrame_) {
        lastDumpFrame_ = frame;
        DumpUi(UiDump::NumberedPath(options_.uiDump, frame));
    }
}

// Polled at the end of each frame so that a long run stops soon after a file fails, not at its
// planned end. It only reads the stored errors; the messages are printed where the failure happens
// or in FinishOutputs.
bool RallyApp::OutputFailed() const {
    if (!uiDumpError_.empty()) return true;
    if (DriveHarness* h = drive_.get(); h && !h->telemetry.error().empty()) return true;
    if (RaceTelemetry* t = raceTelemetry_.get(); t && !t->telemetry.error().empty()) return true;
    if (report_ && !report_->error().empty()) return true;
    // The device's error matters just when a recording was asked for.
    if (!options_.audioOut.empty() && AudioSystem::initialized() && !AudioSystem::Get().device().outputError().empty())
        return true;
    return !RenderSystem::screenshotError().empty();
}

// Goes through each output even after one has failed, so that every file gets its own message, and
// combines the outcomes in one flag. It needs the render and audio systems still running, so it
// comes before the engine's shutdown.
bool RallyApp::FinishOutputs() {
    // The final dump goes to the plain path, without a frame number. If an earlier dump failed
    // this returns at once, and the next line still sees the error.
    if (!options_.uiDump.empty()) DumpUi(options_.uiDump);
    bool ok = uiDumpError_.empty();
    if (frameStats_) {
        std::string why;
        if (!frameStats_->Write(options_.frameStats, why)) {
            ReportWriteFailure(options_.frameStats, why);
            ok = false;
        }
    }
    // Closing comes before the verdict because the last buffered lines may fail only then.
    if (DriveHarness* h = drive_.get(); h && !h->telemetry.Close()) {
        ReportWriteFailure(h->telemetry.path(), h->telemetry.error());
        ok = false;
    }
    if (RaceTelemetry* t = raceTelemetry_.get(); t && !t->telemetry.Close()) {
        ReportWriteFailure(t->telemetry.path(), t->telemetry.error());
        ok = false;
    }
    if (report_) {
        // A failed write was reported when it happened; a run stopped by a signal says so itself.
        if (!report_->error().empty()) ok = false;
        else if (!report_->written() && stopSignal == 0) {
            std::fprintf(stderr, "rally: the race did not reach game over; %s not written\n", report_->path().c_str());
            ok = false;
        }
    }
    if (!options_.audioOut.empty() && AudioSystem::initialized()) {
        AudioDevice& device = AudioSystem::Get().device();
        // Another kind of device means that the mix is not going to the file. The device's own
        // reason is preferred, with a fixed text when it has none.
        if (device.kind() != AudioDeviceKind::FileOut) {
            const std::string& why = device.outputError();
            ReportWriteFailure(options_.audioOut, why.empty() ? "no loopback audio device to render the mix" : why);
            ok = false;
        } else if (!device.FinishOutput()) {
            // The output is finished here, while the device still exists to say why it failed.
            ReportWriteFailure(options_.audioOut, device.outputError());
            ok = false;
        }
    }
    if (const std::string& shot = RenderSystem::screenshotError(); !shot.empty()) {
        std::fprintf(stderr, "rally: cannot write %s\n", shot.c_str());
        ok = false;
    }
    return ok;
}

// Only content errors become a message and a false result; an exception of another type passes
// through to the caller.
bool RallyApp::LoadContent() {
    try {
        // Every content file is read and checked here, once, so bad content stops the start.
        GameContent::Install(GameContent::DefaultDir());
    } catch (const ContentError& e) {
        std::fprintf(stderr, "rally: bad content: %s\n", e.what());
        return false;
    }
    return true;
}

int RallyApp::ProfileToolWork(GameManager& gm) {
    // The report comes first: with both profile options set it is printed and nothing is reset.
    if (options_.profile) {
        // The save directory lies one level below the data directory that the report names, hence
        // the parent path.
        const std::string text = ProfileReport::Build(gm, SaveStore::Main().directory().parent_path()).dump(2);
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        // The flush brings out an error on a full disk or a closed pipe, which the buffered writes
        // above could hide.
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    // The reset's own transaction joins this one, so its outcome is the commit below.
    SaveTransaction reset(SaveStore::Main());
    gm.ResetProfile();
    const SaveResult saved = reset.Commit();
    if (!saved.ok()) {
        std::fprintf(stderr, "rally: --reset-profile: the reset was not saved: %s\n", saved.error.c_str());
        return 1;
    }
    std::fprintf(stderr, "rally: the profile in %s was reset\n", SaveStore::Main().directory().string().c_str());
    return 0;
}

int RallyApp::RunProfileTool() {
    // Standard output carries the report alone: every log line goes to standard error.
    const Log::Sink previous = Log::SetSink([](LogLevel level, const std::string& text) {
        const char* prefix = level == LogLevel::Info ? "" : (level == LogLevel::Warning ? "warning: " : "error: ");
        std::fprintf(stderr, "%s%s\n", prefix, text.c_str());
    });
    // Failure is the starting value, so bad content, a failed start or a manager that never gets
    // ready all return 1 without setting it.
    int code = 1;
    Engine& engine = Engine::Get();
    engine.SetClock(std::make_unique<HeadlessClock>(options_.fixedDt));
    if (LoadContent() && StartSubsystems()) {
        SceneManager::LoadScene(0);
        bool done = false;
        // The lambda captures locals by reference, so the hook has to be removed before they go
        // out of scope.
        const int hook = engine.AddHook(EnginePhase::EndOfFrame, [&] {
            GameManager* gm = GameManager::Instance;
            // Waits frame by frame for the manager, and does the work once even if the loop runs
            // on after the quit request.
            if (done || !gm || !gm->Ready()) return;
            done = true;
            code = ProfileToolWork(*gm);
            Engine::Get().RequestQuit();
        });
        // The opening scene starts the manager, which loads the profile, on its first frames.
        engine.Run(600);
        engine.RemoveHook(hook);
        // The loop can also end at its limit of 600 frames, with the manager still not ready.
        if (!done) std::fprintf(stderr, "rally: the game manager did not start\n");
    }
    engine.Shutdown();
    // Restored after the shutdown, so the shutdown's log lines also stay off standard output.
    Log::SetSink(previous);
    return code;
}

int RallyApp::Run() {
    // Seeded before content or scenes are loaded, so random draws made while loading repeat as
    // well.
    if (options_.seed) Random::InitState(*options_.seed);
    if (options_.profile || options_.resetProfile) return RunProfileTool();
    if (!LoadContent()) return 1;

    // Tested before the subsystems start, so a misspelt name ends the run without opening a
    // window.
    if (!options_.scene.empty() && !SceneManager::Exists(options_.scene)) {
        std::fprintf(stderr, "rally: no scene named '%s'\n", options_.scene.c_str());
        return 2;
    }

    Engine& engine = Engine::Get();
    // A headless run gets a clock built from the fixed step; a windowed one follows the system
    // clock.
    if (options_.headless) engine.SetClock(std::make_unique<HeadlessClock>(options_.fixedDt));
    else engine.SetClock(std::make_unique<SystemClock>());

    if (!StartSubsystems()) {
        // The subsystems may have started in part, for instance before a bad input script was
        // found, so the engine is shut down here too.
        engine.Shutdown();
        return 1;
    }

    if (options_.scene.empty()) SceneManager::LoadScene(0);
    else SceneManager::LoadScene(options_.scene);

    SceneManager::sceneLoaded().Subscribe(this, [this](Scene* scene, LoadSceneMode) { OnSceneLoaded(scene); });
    // SIGTERM and SIGINT end the run at the end of a frame, as does a file that cannot be written.
    stopSignal = 0;
    // The previous handlers are kept so that both signals can be given back after the loop.
    struct sigaction stop {}, oldTerm {}, oldInt {};
    stop.sa_handler = OnStopSignal;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGTERM, &stop, &oldTerm);
    sigaction(SIGINT, &stop, &oldInt);
    // The dump goes first, so that its failure is seen by the test in the same frame.
    const int watch = engine.AddHook(EnginePhase::EndOfFrame, [this] {
        DumpUiWithScreenshot();
        if (stopSignal != 0 || OutputFailed()) Engine::Get().RequestQuit();
        StartLicenceCourse();
    });
    if (!options_.frameStats.empty()) {
        frameStats_ = std::make_unique<FrameStats>();
        frameStats_->Start();
    }
    // With a known length of 100 frames, 99 run first, then the screenshot is requested and the
    // last one renders it. Otherwise the last frame is not known ahead, and the image is written
    // after the loop.
    if (!options_.screenshot.empty() && options_.frames > 0) {
        // The screenshot is of the last frame: ask for it before that frame renders.
        engine.Run(options_.frames - 1);
        RenderSystem::RequestScreenshot(options_.screenshot);
        engine.Run(1);
    } else {
        engine.Run(options_.frames);
        if (!options_.screenshot.empty()) RenderSystem::WriteScreenshot(options_.screenshot);
    }
    // The loop is over, and this hook and the scene subscription both capture this object, so they
    // are removed before the outputs are finished.
    engine.RemoveHook(watch);
    if (frameStats_) frameStats_->Stop();
    sigaction(SIGTERM, &oldTerm, nullptr);
    sigaction(SIGINT, &oldInt, nullptr);
    SceneManager::sceneLoaded().Unsubscribe(this);
    const bool written = FinishOutputs();
    // A code set by a callback says more than a failed output, so it takes precedence over the
    // plain 1.
    if (exitCode_ != 0 || !written) {
        engine.Shutdown();
        return exitCode_ != 0 ? exitCode_ : 1;
    }
    Log::Info("rally: stopped after " + std::to_string(Time::frameCount()) + " frames in scene '" +
              SceneManager::GetActiveScene()->name() + "'");
    report_.reset();
    engine.Shutdown();
    // A stop asked by a signal still ends with every file whole, but says it was interrupted.
    return stopSignal != 0 ? 128 + stopSignal : 0;
}
