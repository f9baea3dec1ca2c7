#pragma once

/// The race camera's view: chase, driver's view, trackside replay view.
enum class CamMode { TPS = 0, FPS = 1, REPLAY = 2 };
