#pragma once

/// A scene load spread over frames. With allowSceneActivation false the load stops at
/// progress 0.9 until it is set again. Awaitable from routines (it has isDone()).
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    int priority = 0;

private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
};
