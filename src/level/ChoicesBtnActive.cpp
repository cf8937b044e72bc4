#include "level/ChoicesBtnActive.h"

#include "level/ChoiceVideos.h"
#include "level/GameManager.h"

namespace dog {

namespace {

void Refuse(const Ref<Button>& b) {
    if (Button* p = b.get()) p->SetInteractable(false);
}

}  // namespace

// The panel opens before this component's first run, so the level id is
// taken here too (it is fixed for the visit once the level manager exists).
void ChoicesBtnActive::OnEnable() {
    if (GameManager* gm = GameManager::instance.get()) level = gm->levelid;
    const ChoiceVideo* video = ChoiceVideoFor(level);
    if (video && *video->ready) return;
    Refuse(ChoiceAd);
    Refuse(ChoiceAdSecond);
}

void ChoicesBtnActive::OnFirstRun() {
    if (GameManager* gm = GameManager::instance.get()) level = gm->levelid;
}

void ChoicesBtnActive::Describe(TypeBuilder<ChoicesBtnActive>& t) {
    t.Field("ChoiceAd", &ChoicesBtnActive::ChoiceAd)
        .Field("ChoiceAdSecond", &ChoicesBtnActive::ChoiceAdSecond)
        .Field("level", &ChoicesBtnActive::level);
}

}  // namespace dog
