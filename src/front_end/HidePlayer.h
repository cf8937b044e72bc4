#pragma once
// On a panel of the dog-selection screen: while the panel is shown, the dog
// on show is hidden behind it; it comes back when the panel closes. The
// other dogs are not touched.
#include <vector>

#include "front_end/InAppManager.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

class HidePlayer : public Component {
  public:
    Ref<InAppManager> manager;              // the screen; its `count` names the dog on show
    std::vector<Ref<SceneObject>> players;  // the displayed dogs, by index

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<HidePlayer>& t);

  private:
    SceneObject* Shown() const;
};

}  // namespace dog
