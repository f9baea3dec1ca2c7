/*
 * Checks emission, lifetime, stopping, start values, forces and the particle limit of the particle
 * system. Time moves either by Frames(), at 60 frames per second, or by Simulate() with a step in
 * seconds. The expected counts come from rate times time, with a small tolerance because emission
 * need not fall exactly on a frame.
 */
#include "RenderFixture.h"
#include "engine/render/ParticleSystem.h"

class ParticleSystemTest : public RenderFixture {
protected:
    ParticleSystem* MakeSystem(float rate) {
        GameObject* go = GameObject::Create("Dust");
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->setEmissionRate(rate);
        // Far longer than the tests run, so particles only die where a test shortens this.
        ps->setStartLifetime(100.0f);
        return ps;
    }
};

TEST_F(ParticleSystemTest, EmitsAtTheSetRate) {
    struct Case {
        float rate;
        int frames;
        int expected;
    };
    // Rate times frames / 60: for example 10 per second over 120 frames gives 20.
    const Case cases[] = {{50, 60, 50}, {10, 120, 20}, {0, 60, 0}, {600, 30, 300}};
    for (const Case& c : cases) {
        ParticleSystem* ps = MakeSystem(c.rate);
        Frames(c.frames);
        EXPECT_NEAR(ps->particleCount(), c.expected, 1) << "rate " << c.rate;
        Object::DestroyImmediate(ps->gameObject());
    }
}

TEST_F(ParticleSystemTest, PlayStopAndLifetime) {
    ParticleSystem* ps = MakeSystem(60);
    ps->setStartLifetime(0.5f);
    Frames(1);
    EXPECT_TRUE(ps->isPlaying()) << "plays on awake";
    Frames(59);
    // Half a second of life at 60 per second: about 30 alive.
    EXPECT_NEAR(ps->particleCount(), 30, 2);
    // Stop() ends emission but lets living particles run out: 40 frames are 0.67 s, more than
    // their 0.5 s. Stop(true) further down removes them at once.
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    Frames(40);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    ps->Play();
    Frames(10);
    EXPECT_GT(ps->particleCount(), 0);
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);

    // A system that doesn't loop stops emitting after its duration.
    ParticleSystem* burst = MakeSystem(100);
    burst->main.loop = false;
    burst->main.duration = 0.25f;
    Frames(60);
    // 100 per second for 0.25 s gives 25. They are all still alive, so isPlaying() tells of
    // emission, not of living particles.
    EXPECT_NEAR(burst->particleCount(), 25, 1);
    EXPECT_FALSE(burst->isPlaying());
}

TEST_F(ParticleSystemTest, StartValuesAndForces) {
    ParticleSystem* ps = MakeSystem(0);
    ps->transform()->setPosition({5, 0, 0});
    // Each particle takes a colour between these two, so alpha lies in 0.2 to 0.8 and green in 0
    // to 1.
    ps->setStartColor(MinMaxGradient(Color(1, 0, 0, 0.2f), Color(1, 1, 0, 0.8f)));
    ps->setStartSpeed(10.0f);
    ps->setStartSize(2.0f);
    // No cone angle and no radius: particles start at one point and share one direction, which
    // makes the exact checks possible.
    ps->shape.angle = 0.0f;
    ps->shape.radius = 0.0f;
    ps->Emit(20);
    for (const Particle& p : ps->particles()) {
        EXPECT_GE(p.color.a, 0.2f - 1e-4f);
        EXPECT_LE(p.color.a, 0.8f + 1e-4f);
        EXPECT_GE(p.color.g, -1e-4f);
        EXPECT_LE(p.color.g, 1.0f);
        EXPECT_FLOAT_EQ(p.size, 2.0f);
        EXPECT_NEAR(p.velocity.magnitude(), 10.0f, 1e-3f);
        EXPECT_NEAR(p.velocity.z, 10.0f, 1e-3f) << "leaves along the object's +z";
        EXPECT_EQ(p.position, Vector3(5, 0, 0));
    }
    ps->forceOverLifetime.enabled = true;
    ps->forceOverLifetime.x = 4.0f;
    ps->Simulate(0.5f);
    // v.x = 4 * 0.5 after half a second.
    EXPECT_NEAR(ps->particles()[0].velocity.x, 2.0f, 1e-4f);
    // 10 units per second for 0.5 s is about 5.
    EXPECT_GT(ps->particles()[0].position.z, 4.9f);

    // 20 are alive, so only 5 of the next 100 fit.
    ps->main.maxParticles = 25;
    ps->Emit(100);
    EXPECT_EQ(ps->particleCount(), 25);
}
