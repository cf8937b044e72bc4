#pragma once
// The dog-selection screen: a carousel of the four dogs, each available or
// locked with a coin price, a buy button that spends coins ("TotalScore"),
// and Play, which stores the shown dog in "PlayerSelected". When coins are
// short the coin store (`ShopCanvas`) opens instead. Dog 0 is always free;
// dogs 1..3 are unlocked by "DogOne", "DogTwo", "DogThree".
#include <string>
#include <vector>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UiGraphics.h"

namespace dog {

class InAppManager : public Component {
  public:
    static constexpr int kDogs = 4;

    std::vector<Ref<SceneObject>> Dogs;  // the dog models by index 0..3; one is active
    Ref<SceneObject> BuyBtns;            // shown only for a locked dog
    Ref<SceneObject> PlayBtn;            // shown only for an available dog
    Ref<Text> Status;                    // "Avaiable" (dog 0), "Available" (bought) or "Locked"
    Ref<Text> Price;                     // "Price : Free" or "Price :" and the price
    int count = 0;                       // index of the dog shown, 0..3
    // Coin prices of dogs 1, 2 and 3: scene data, no default of their own.
    int DogOnePrice = 0;
    int DogTwoPrice = 0;
    int DogThreePrice = 0;
    Ref<SceneObject> ShopCanvas;  // the coin store, opened when coins are short
    Ref<SceneObject> BuyPoPUp;    // the buy confirmation; BuyDogs hides it

    void OnEnable() override;    // "PlayerSelected" := 0 on every visit
    void OnFirstRun() override;  // dog 0 shown, free

    void NextBtn();  // next dog, 3 wraps to 0
    void BackBtn();  // previous dog, 0 wraps to 3
    void PlayGame();
    void BuyDogs();
    void BackBtnFun();  // back to "MainMenu"
    void PalyBtnClickSound();
    void playPopUpSound();
    // Scene wiring for the buy pop-up (the scenes have no generic "activate").
    void OpenBuyPopUp();
    void CloseBuyPopUp();

    // The price of dog `index` (1..3); 0 for dog 0 or an index without a dog.
    int PriceOf(int index) const;
    // Whether dog `index` may be played: 0 always, 1..3 by its stored key.
    bool Unlocked(int index) const;

    static void Describe(TypeBuilder<InAppManager>& t);

  private:
    void Show(int index);
    void RefreshStatus();
    void ShowAvailable(const char* status);
};

}  // namespace dog
