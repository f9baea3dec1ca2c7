#pragma once
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/HitBox.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TouchRouter.h"
#include "engine/ui/WidgetSystem.h"
#include "tests/engine/core/EngineFixture.h"

/// A fresh engine (50 fps headless clock) with a screen root, a touch router and a 1920x1080 screen,
/// so one screen pixel is one UI unit and screen (960, 540) is the UI origin.
class WidgetFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ScreenRoot::SetScreenSize(1920, 1080);
        root = GameObject::Create("UI Root");
        root->AddComponent<ScreenRoot>();
        camera = root->AddComponent<TouchRouter>();
    }
    void TearDown() override { EngineFixture::TearDown(); }

    /// A panel object under parent (default: the root) at the given depth.
    Panel* MakePanel(const char* name, int depth, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name, (parent ? parent : root)->transform());
        Panel* p = go->AddComponent<Panel>();
        p->setDepth(depth);
        return p;
    }
    /// A w x h widget with a collider at a local position under parent.
    template <class T = Sprite>
    T* MakeWidget(const char* name, GameObject* parent, Vector3 pos, int w, int h, int depth = 0) {
        GameObject* go = GameObject::Create(name, parent->transform());
        go->transform()->setLocalPosition(pos);
        T* widget = go->template AddComponent<T>();
        widget->SetDimensions(w, h);
        widget->setDepth(depth);
        return widget;
    }
    static HitBox* AddCollider(Widget* w) {
        HitBox* c = w->gameObject()->AddComponent<HitBox>();
        w->ResizeCollider();
        return c;
    }
    /// Queues a pointer event at a UI position (screen = UI + centre offset).
    static void Touch(int id, TouchEvent::Phase phase, float x, float y) {
        TouchRouter::QueueEvent({id, phase, {x + 960.0f, y + 540.0f}, false});
    }

    GameObject* root = nullptr;
    TouchRouter* camera = nullptr;
};
