#include "front_end/Loading.h"

#include "platform/engine/SceneObject.h"

namespace dog {

void Loading::OnFirstRun() {
    if (!fillerBar)
        world().console().Logf(
            "Loading on '{}' has no fillerBar image; the load runs without a bar", object().Path());
    StartSequence(Track(world().LoadSceneAsync(sceneName)));
}

Sequence Loading::Track(std::shared_ptr<AsyncLoad> load) {
    while (!load->done) {
        if (load->failed) {
            // The world has logged why; stop sampling rather than spin on a load that will never
            // end.
            world().console().Logf(
                "Loading: scene '{}' could not be loaded; the loading screen stays", load->scene);
            co_return;
        }
        co_await WaitSeconds(kSampleEvery);
        if (fillerBar) fillerBar->SetFillAmount(load->progress);
        co_await NextFrame();
    }
}

void Loading::Describe(TypeBuilder<Loading>& t) {
    t.Field("sceneName", &Loading::sceneName).Field("fillerBar", &Loading::fillerBar);
}

}  // namespace dog
