#pragma once

class GameObject;
class LevelManager;
class UIKit;

/// The licence scene's four windows under their manager.
class LicenseUIBuilder {
public:
    static void Build(const UIKit& k, LevelManager& lm, GameObject* root);
};
