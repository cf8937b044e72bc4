#pragma once
// Frees and shows the cursor when it first runs, and on ShowCursor.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class UnlockCursor : public Component {
  public:
    void OnFirstRun() override;
    void ShowCursor();
    static void Describe(TypeBuilder<UnlockCursor>& t) {
        t.Op("ShowCursor", &UnlockCursor::ShowCursor);
    }
};

}  // namespace dog
