#pragma once

/// The race state machine's states (the level manager drives them).
enum class LevelState { Initialize, Ready, Started, Timeout, Aborted, GameOver };
