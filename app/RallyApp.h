#pragma once
#include <memory>
#include <string>

#include "app/RallyOptions.h"
#include "engine/core/Ref.h"

class DriveHarness;
class FrameStats;
struct LicenseCourse;
class RaceReport;
class RaceTelemetry;

/// Boots the engine's subsystems and the game from the command line, runs the frame loop and
/// shuts down. Returns the process exit code.
class RallyApp {
public:
    explicit RallyApp(RallyOptions options);
    ~RallyApp();
    int Run();

private:
    bool LoadContent();
    bool StartSubsystems();
    void OnSceneLoaded(class Scene* scene);
    /// With --race-report and no --play: the first race scene loaded from the menus is reported.
    void ReportMenuRace(class Scene* scene);
    /// Sets up the --play race once the menu has loaded; a refused request ends the run (exit 2).
    void StartPlay();
    /// A licence run: once the licence scene has bound its course objects, starts the asked
    /// course as its detail window's go button would. Runs at the end of every frame until then.
    void StartLicenceCourse();
    /// Writes the visible widgets to `path`; a failure is reported once and ends the run.
    void DumpUi(const std::string& path);
    /// At each --screenshot-every frame, the numbered UI dump of that frame.
    void DumpUiWithScreenshot();
    /// True once a file the run writes (telemetry, WAV, screenshot) has failed a write.
    bool OutputFailed() const;
    /// Closes the telemetry and the WAV file and reports every output that failed; false when one did.
    bool FinishOutputs();
    /// --profile and --reset-profile: the normal start-up until the game manager has loaded the
    /// profile, then the tool's work; the process exit code.
    int RunProfileTool();
    /// Prints the profile's keys as JSON on standard output, or resets the profile; the exit code.
    int ProfileToolWork(class GameManager& gm);
    RallyOptions options_;
    int exitCode_ = 0;
    Ref<DriveHarness> drive_;
    bool playStarted_ = false;
    LicenseCourse* licenceCourse_ = nullptr;  // the course a licence run waits to start
    bool licenceCourseStarted_ = false;
    std::unique_ptr<RaceReport> report_;
    std::unique_ptr<FrameStats> frameStats_;
    Ref<RaceTelemetry> raceTelemetry_;
    std::string uiDumpError_;
    int lastDumpFrame_ = 0;
};
