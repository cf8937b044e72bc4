#pragma once
// The way onto a ride in the town: when the player's dog walks into its volume
// it boards, once per visit. The gameplay controls hide, the dog leaves the
// street (the ride's own actors show it riding) and `onBoard` starts the ride.
#include "platform/engine/Binding.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

class RideGate : public Component {
  public:
    Bindings onBoard;  // the ride's start: its fade, its cutscene

    bool boarded() const { return boarded_; }

    void OnVolumeEnter(Collider& other) override;

    static void Describe(TypeBuilder<RideGate>& t);

  private:
    bool boarded_ = false;
};

}  // namespace dog
