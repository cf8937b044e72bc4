/*
 * Turns its object about the y axis a little each frame while `spinning` is set, and flips that
 * flag on Toggle, which calls Show only after the flip because Show copies the flag to the light
 * and the label.
 */
#include "app/DemoSpinner.h"

#include "platform/engine/SettingsStore.h"
#include "platform/engine/World.h"

namespace dog {

void DemoSpinner::OnFirstRun() {
    Show();
    world().console().Logf("Demo: spinner '{}' ready at {} degrees per second", object().name(),
                           speed);
}

void DemoSpinner::OnFrame() {
    if (!spinning) return;
    float step = speed * world().time().deltaTime();
    // The sum is not wrapped at a full turn: at 90 degrees per second it reads 720 after 8 s.
    angle += step;
    transform().Rotate({0.0f, step, 0.0f});
}

void DemoSpinner::Toggle() {
    spinning = !spinning;
    Show();
    SettingsStore& store = world().store();
    store.SetInt("demo.toggles", store.GetInt("demo.toggles") + 1);
    world().console().Log(spinning ? "Demo: spinner started" : "Demo: spinner stopped");
}

void DemoSpinner::Show() {
    if (light) light->SetActive(spinning);
    if (status) status->SetText(spinning ? "Spinning" : "Stopped");
}

void DemoSpinner::SetSpeed(float degreesPerSecond) {
    speed = degreesPerSecond;
}

void DemoSpinner::Spark() {
    if (!spark) {
        world().console().Logf("Demo: '{}' has no spark template; nothing thrown", object().Path());
        return;
    }
    world().Instantiate(spark, transform().position() + glm::vec3(0, 1, 0), glm::quat(1, 0, 0, 0));
    world().console().Log("Demo: spark thrown");
}

}  // namespace dog
