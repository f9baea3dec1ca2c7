#pragma once

/// The state of replay recording.
enum class RecordingState { Started, Paused, Stopped };
