#pragma once
// BannerAd_Show_Hide: on an object of the gameplay scene that is enabled while
// a level is on screen. Enabled, it swaps the menus' top banner for the
// gameplay banner (once the tutorial is done); disabled, it tells the ad front
// that no gameplay scene is up. The two run-wide flags are what the front reads
// to pick the banner to bring back after an app-open ad.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class BannerAd_Show_Hide : public Component {
  public:
    static inline bool gameplaybanner = false;  // a gameplay scene is on screen
    static inline bool firstbanner = false;  // the tutorial is done: the gameplay banner may show

    void OnEnable() override;
    void OnDisable() override;

    // The statics as properties, for code that reaches this type by name.
    bool firstbannerValue() const { return firstbanner; }
    void SetFirstbanner(bool on) { firstbanner = on; }
    bool gameplaybannerValue() const { return gameplaybanner; }
    void SetGameplaybanner(bool on) { gameplaybanner = on; }

    static void Describe(TypeBuilder<BannerAd_Show_Hide>& t);
};

}  // namespace dog
