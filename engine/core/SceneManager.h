#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

class GameObject;

enum class LoadSceneMode { Single, Additive };

/// Scene registry (names and build indices to builders) and loading. A single load replaces
/// every loaded scene except the persistent one (objects marked DontDestroyOnLoad).
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    /// Registers a scene builder; buildIndex -1 takes the next free index. Re-registering a name
    /// replaces its builder.
    static void Register(const std::string& name, int buildIndex, Builder builder);
    static bool Exists(const std::string& name);
    static int BuildIndexOf(const std::string& name);
    static std::string NameOf(int buildIndex);
    static std::vector<std::string> RegisteredNames();
    static void ClearRegistry();

    /// Loads at the end of this frame; false (and an error line) for an unknown scene.
    static bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    /// Loads over the next frames; null for an unknown scene.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    /// Unloads an additive scene (its objects are destroyed at the end of the frame).
    static bool UnloadScene(const std::string& name);
    /// Builds and activates a scene at once (tools and tests).
    static Scene* LoadSceneImmediate(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    /// An empty, awake scene (tests).
    static Scene* CreateScene(const std::string& name);

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(const std::string& name);
    static int sceneCount();
    static Scene* GetSceneAt(int i);
    /// The scene where new objects go: the one being built, else the active one.
    static Scene* CreationScene();
    static std::vector<Scene*> LoadedScenes();
    static Scene* persistentScene();
    /// Moves a root object to the persistent scene (a child moves its root).
    static void DontDestroyOnLoad(GameObject* go);

    /// Raised after a scene is activated.
    static Event<Scene*, LoadSceneMode>& sceneLoaded();

    /// Frame-loop step: advances pending loads (end of frame).
    static void ProcessLoads();
    /// Destroys every scene (engine shutdown, tests).
    static void UnloadAll();

    struct Pending;

private:
    static Scene* BuildScene(const std::string& name, int buildIndex);
    static void Activate(Scene* scene, LoadSceneMode mode);
};

inline void DontDestroyOnLoad(GameObject* go) { SceneManager::DontDestroyOnLoad(go); }
