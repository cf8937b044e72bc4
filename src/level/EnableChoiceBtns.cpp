/*
 * Fills the choice panel on each enable from lists with two kinds of index: ChoiceBtns goes by
 * choice number, ChoiceSprites and Instruction by level id. The level comes from GameManager, and
 * At turns a missing entry into null so that only that part is skipped. Buttons are only switched
 * on here, so those beyond TotalChoice keep the state they had.
 */
#include "level/EnableChoiceBtns.h"

#include "level/GameManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace dog {

namespace {

// The result points into the vector, so it must not be kept across a change to it.
template <class T>
const T* At(const std::vector<T>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? &v[i] : nullptr;
}

}  // namespace

void EnableChoiceBtns::OnEnable() {
    GameManager* gm = GameManager::instance.get();
    LevelData* data = gm ? gm->CurrentLevel() : nullptr;
    if (!data) return;
    const int level = gm->levelid;
    const Choices* looks = At(ChoiceSprites, level);
    // With TotalChoice 3 and two buttons, choices 0 and 1 are filled and choice 2 is logged and
    // skipped.
    for (int i = 0; i < data->TotalChoice; ++i) {
        const Ref<SceneObject>* button = At(ChoiceBtns, i);
        SceneObject* b = button ? button->get() : nullptr;
        if (!b) {
            world().console().Logf("EnableChoiceBtns on '{}': no button for choice {}",
                                   object().Path(), i);
            continue;
        }
        b->SetActive(true);
        // A level without looks still gets its buttons, with their present sprites and words.
        if (!looks) continue;
        if (const std::string* sprite = At(looks->Choiceimages, i))
            if (Image* image = b->GetComponent<Image>()) image->sprite = *sprite;
        if (const std::string* label = At(looks->Choicelabels, i); label && !label->empty())
            if (Text* text = b->GetComponentInChildren<Text>()) text->SetText(*label);
    }
    if (const std::string* text = At(Instruction, level))
        if (Text* t = Instruc.get()) t->SetText(*text);
}

void EnableChoiceBtns::Describe(TypeBuilder<EnableChoiceBtns>& t) {
    t.Field("ChoiceBtns", &EnableChoiceBtns::ChoiceBtns)
        .Field("ChoiceSprites", &EnableChoiceBtns::ChoiceSprites)
        .Field("Instruction", &EnableChoiceBtns::Instruction)
        .Field("Instruc", &EnableChoiceBtns::Instruc);
}

}  // namespace dog
