#pragma once
// The demo scene's one behaviour: an object that turns about its up axis,
// shows a light while it turns, says so on a label, counts its toggles in the
// store and can throw out a spark from a template.
#include "platform/engine/Codecs.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UiGraphics.h"

namespace dog {

class DemoSpinner : public Component {
  public:
    float speed = 90.0f;  // degrees per second
    bool spinning = true;
    float angle = 0.0f;      // degrees turned so far
    Ref<SceneObject> light;  // active while spinning
    Ref<Text> status;        // "Spinning" or "Stopped"
    TemplateRef spark;       // thrown out by Spark()

    void OnFirstRun() override;
    void OnFrame() override;

    void Toggle();
    void SetSpeed(float degreesPerSecond);
    void Spark();

    static void Describe(TypeBuilder<DemoSpinner>& t) {
        t.Field("speed", &DemoSpinner::speed)
            .Field("spinning", &DemoSpinner::spinning)
            .Field("angle", &DemoSpinner::angle)
            .Field("light", &DemoSpinner::light)
            .Field("status", &DemoSpinner::status)
            .Field("spark", &DemoSpinner::spark)
            .Op("Toggle", &DemoSpinner::Toggle)
            .Op("SetSpeed", &DemoSpinner::SetSpeed)
            .Op("Spark", &DemoSpinner::Spark);
    }

  private:
    void Show();  // the light and the label follow `spinning`
};

}  // namespace dog
