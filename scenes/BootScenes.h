#pragma once
#include <memory>

class GameContent;

/// Registers the opening scene ("Intro", build index 0), which creates the game manager with
/// settings built from the loaded content, and the menu scene ("Menu", build index 1).
class BootScenes {
public:
    static void Register(std::shared_ptr<const GameContent> content);
};
