#pragma once
#include <memory>
#include <string>
#include <vector>

class GameObject;
class Transform;

/// A loaded scene: the game objects it owns, its root order, name and build index.
class Scene {
public:
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    /// Objects created into an awake scene wake at once; a scene being built wakes on activation.
    bool isAwake() const { return awake_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const { return static_cast<int>(roots_.size()); }
    int objectCount() const { return static_cast<int>(objects_.size()); }
    int handle() const { return handle_; }

private:
    friend class SceneManager;
    friend class ObjectSystem;
    friend class GameObject;
    std::string name_;
    int buildIndex_ = -1;
    int handle_ = 0;
    bool loaded_ = false;
    bool awake_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
};
