#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/core/Mesh.h"
#include "foundation/Layers.h"
#include "foundation/License.h"
#include "foundation/LicenseCourseObj.h"
#include "foundation/LicenseDB.h"
#include "foundation/LicenseObj.h"
#include "race/CounterUI.h"
#include "race/FinishTrigger.h"
#include "race/LicenseManager.h"
#include "race/LicenseBonusWindow.h"
#include "race/LicenseCourseDetailWindow.h"
#include "race/LicenseCourseResultWindow.h"
#include "race/LicenseFinishedWindow.h"
#include "race/LicenseUIManager.h"
#include "scenes/LevelUIBuilder.h"
#include "services/GameAds.h"
#include "tests/race/LevelFixture.h"
#include "vehicles/car/VehicleController.h"

/// A licence scene made here as the licence scene's load makes it: a flat road, a licence
/// manager tagged "LicenseManager" holding one course object per course (starts 50 m apart
/// along x facing +z, each with its finish box 40 m ahead), the level UI and a level manager
/// that wakes in it on a chosen course. The catalogue holds only the licences a test adds.
class LicenseFixture : public LevelFixture {
protected:
    static constexpr float kGold = 10, kSilver = 20, kBronze = 30;  // cup times of every course, s
    static constexpr float kFinishAhead = 40;

    LicenseManager* manager = nullptr;
    std::vector<LicenseCourseObj*> objs;
    std::vector<FinishTrigger*> finishes;

    void SetUp() override {
        LevelFixture::SetUp();
        Object::DestroyImmediate(level->gameObject());  // the scene brings its own
        level = nullptr;
        GameAds::staticInterstitialRequests = GameAds::staticInterstitialOffers = 0;
        gm->options.ctrl = Control::Manual;  // no throttle of its own: the car moves only when a test moves it
        // The licences of a test are its own (the shipped ones are played in LicenseSceneRaceTest).
        gm->licenseDB()->licenseObjs.clear();
        gm->licenseDB()->Init();
        GameObject* ground = GameObject::Create("Ground");
        ground->setLayer(Layers::roadLayer);
        auto mesh = std::make_shared<Mesh>();
        mesh->vertices = {{-2000, 0, -2000}, {-2000, 0, 2000}, {2000, 0, 2000}, {2000, 0, -2000}};
        mesh->triangles = {0, 1, 2, 0, 2, 3};
        mesh->RecalculateNormals();
        mesh->RecalculateBounds();
        ground->AddComponent<MeshCollider>(mesh)->setFriction(1.0f);
    }

    /// Appends a licence of that class to the catalogue: one course per mission (indexes from
    /// 0), each driven with the default car; returns its asset.
    LicenseObj* AddLicense(VehicleClass cls, const std::string& name, const std::vector<LicenseMissionType>& missions,
                           const std::string& bonusVehicle = "") {
        auto obj = std::make_unique<LicenseObj>();
        License& l = obj->license;
        l.id = l.licenseName = name;
        l.sceneName = "LicenseScene_" + name;
        l.vehicleClass = cls;
        l.vehicleId = gm->defaultVehicle();
        l.bonusVehicle = bonusVehicle;
        for (size_t i = 0; i < missions.size(); ++i) {
            LicenseCourse& c = l.courses.emplace_back();
            c.index = static_cast<int>(i);
            c.vehicleId = gm->defaultVehicle();
            c.title = name + " course " + std::to_string(i + 1);
            c.description = "Drive to the box";
            c.goldCupScore = kGold;
            c.silverCupScore = kSilver;
            c.bronzeCupScore = kBronze;
            c.missionType = missions[i];
        }
        LicenseObj* raw = obj.get();
        gm->licenseDB()->licenseObjs.push_back(std::move(obj));
        gm->licenseDB()->Init();
        for (const auto& [cls_, record] : gm->userLicenses) gm->licenseDB()->SetCompleted(record);
        return raw;
    }

    /// Builds the licence's scene and wakes the level manager in it on course `first`.
    void OpenScene(LicenseObj* obj, int first = 0) {
        License& l = obj->license;
        GameObject* root = GameObject::Create("LicenseManager");
        root->setTag("LicenseManager");
        manager = root->AddComponent<LicenseManager>();
        manager->licenseObj = obj;
        objs.clear();
        finishes.clear();
        for (size_t i = 0; i < l.courses.size(); ++i) {
            GameObject* course = GameObject::Create("Course " + std::to_string(i + 1), root->transform());
            auto* o = course->AddComponent<LicenseCourseObj>();
            GameObject* spawn = GameObject::Create("Spawnpoint", course->transform());
            spawn->transform()->setPosition(StartOf(i));
            o->playerSpawnpoint = spawn->transform();
            GameObject* finish = GameObject::Create("Finish", course->transform());
            finish->transform()->setPosition(StartOf(i) + Vector3{0, 0.5f, kFinishAhead});
            finish->AddComponent<BoxCollider>(Vector3{6, 4, 4})->setTrigger(true);
            finishes.push_back(finish->AddComponent<FinishTrigger>());
            o->finishTrigger = finish;
            objs.push_back(o);
        }
        GameObject* lmGo = GameObject::Create("LevelManager");
        lmGo->SetActive(false);
        level = lmGo->AddComponent<LevelManager>();
        LevelUIBuilder::Build(*level, 3);
        gm->CreateMode(CoreOf(ModeClass::LicenseMode));
        gm->CreateLicenseGame(&l, &l.courses.at(static_cast<size_t>(first)));
        lmGo->SetActive(true);
        Frames(1);
    }
    static Vector3 StartOf(size_t course) { return {50.0f * static_cast<float>(course), 0.6f, 0}; }

    LicenseUIManager* UI() const { return level->licenseUIManager.get(); }

    /// The start lights go out at once: the course is Started as the counter would start it.
    void Go() {
        if (level->counterWindow)
            if (auto* counter = level->counterWindow->GetComponent<CounterUI>()) counter->Stop();
        level->ChangeLevelState(LevelState::Started);
    }
    /// Starts course i from its detail window and lets the lights go out (after two steps, in
    /// which the car leaves where it stood).
    void Start(size_t i) {
        level->SelectAndStartCourse(objs.at(i));
        Frames(2);
        Go();
    }
    /// The car reaches course i's finish box after `seconds` of driving.
    void Finish(size_t i, float seconds) {
        level->Data->lapTimer = seconds;
        Rigidbody* body = level->Car()->Rigid.get();
        const Vector3 box = finishes.at(i)->transform()->position();
        body->Teleport(box, Quaternion::identity());
        Frames(2);
    }
    /// A demonstration run of course i: straight ahead at 10 m/s, sampled every 0.1 s.
    ReplayData Demo(size_t i, float seconds) const {
        auto snaps = std::make_shared<std::vector<Snapshot>>();
        auto times = std::make_shared<std::vector<float>>();
        for (int k = 0; k * 0.1f <= seconds + 1e-4f; ++k) {
            Snapshot s;
            s.position = StartOf(i) + Vector3{0, 0, static_cast<float>(k)};
            s.rotation = Quaternion::identity();
            s.velocity = {0, 0, 10};
            snaps->push_back(s);
            times->push_back(static_cast<float>(k) * 0.1f);
        }
        return ReplayData(snaps, times);
    }
};
