#pragma once

/// The state of replay playback.
enum class ReplayState { Initialize, Ready, Playbacking, Paused, Rewind, FastForward, Aborted, PlaybackFinished };
