#pragma once
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "tests/engine/core/EngineFixture.h"

/// A fresh engine (50 fps headless clock) with a UI root, a UI camera and a 1920x1080 screen,
/// so one screen pixel is one UI unit and screen (960, 540) is the UI origin.
class UIFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        UIRoot::SetScreenSize(1920, 1080);
        root = GameObject::Create("UI Root");
        root->AddComponent<UIRoot>();
        camera = root->AddComponent<UICamera>();
    }
    void TearDown() override { EngineFixture::TearDown(); }

    /// A panel object under parent (default: the root) at the given depth.
    UIPanel* MakePanel(const char* name, int depth, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name, (parent ? parent : root)->transform());
        UIPanel* p = go->AddComponent<UIPanel>();
        p->setDepth(depth);
        return p;
    }
    /// A w x h widget with a collider at a local position under parent.
    template <class T = UISprite>
    T* MakeWidget(const char* name, GameObject* parent, Vector3 pos, int w, int h, int depth = 0) {
        GameObject* go = GameObject::Create(name, parent->transform());
        go->transform()->setLocalPosition(pos);
        T* widget = go->template AddComponent<T>();
        widget->SetDimensions(w, h);
        widget->setDepth(depth);
        return widget;
    }
    static UICollider* AddCollider(UIWidget* w) {
        UICollider* c = w->gameObject()->AddComponent<UICollider>();
        w->ResizeCollider();
        return c;
    }
    /// Queues a pointer event at a UI position (screen = UI + centre offset).
    static void Touch(int id, UITouchEvent::Phase phase, float x, float y) {
        UICamera::QueueEvent({id, phase, {x + 960.0f, y + 540.0f}, false});
    }

    GameObject* root = nullptr;
    UICamera* camera = nullptr;
};
