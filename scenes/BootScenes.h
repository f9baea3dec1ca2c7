#pragma once
#include <string>

/// Registers the opening scene ("Intro", build index 0), which creates the game manager from the
/// content under contentDir, and the menu scene ("Menu", build index 1).
class BootScenes {
public:
    static void Register(const std::string& contentDir);
};
