#pragma once
// The privacy-policy pop-up: accept (remembered as "PrivacyPolicy" = 1) or quit.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class PrivacyPolicy : public Component {
  public:
    static constexpr const char* kAcceptedKey = "PrivacyPolicy";

    void AcceptPolicy();  // stores the answer, clicks, hides the pop-up
    void Exit();          // quits the app

    static void Describe(TypeBuilder<PrivacyPolicy>& t);
};

}  // namespace dog
