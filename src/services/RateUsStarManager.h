#pragma once
// The rate-us pop-up: a five-star row that fills itself when shown; a good
// rating offers the store page, a poor one the write-to-us e-mail.
#include <string>
#include <vector>

#include "platform/engine/TypeRegistry.h"

namespace dog {

class RateUsStarManager : public Component {
  public:
    float numberOfStarsToAcceptReview = 2.5f;  // this many stars or more offer the store
    std::vector<Ref<SceneObject>> stars;       // left to right, each with an Image
    Ref<SceneObject> buttonRateUs;             // opens storeUrl
    Ref<SceneObject> buttonWriteUs;            // opens the e-mail
    std::string mailto, subject, body;         // the e-mail's address, subject and body
    std::string storeUrl;                      // this game's store page (an allowed link)

    static constexpr float kFillStep = 0.3f;     // s between two stars of the fill
    static constexpr float kFillHold = 1.0f;     // s after the last star
    static constexpr float kFadeStep = 0.7f;     // s between two faded stars
    static constexpr std::size_t kFadeFrom = 4;  // the fade starts at the fifth star

    void OnCreate() override;  // stars after the first transparent, e-mail button hidden
    void OnEnable() override;  // starts the fill animation

    void OnClicked(int num);  // a rating of num + 1 stars
    void Rateus();
    void SendEmail();
    void test();  // replays the animation

    static void Describe(TypeBuilder<RateUsStarManager>& t);

  private:
    Sequence Fill();
    Sequence Fade();
    void SetAlpha(std::size_t star, float alpha);
    SequenceHandle fill_;
};

}  // namespace dog
