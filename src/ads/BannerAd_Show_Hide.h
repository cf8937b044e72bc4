#pragma once
// The two run-wide banner flags the ad front reads when an app-open ad closes.
// The screen-bound component that keeps them up to date lives beside them.
namespace dog {

struct BannerAd_Show_Hide {
    static inline bool gameplaybanner = false;  // a gameplay scene is on screen
    static inline bool firstbanner = false;  // the tutorial is done: the gameplay banner may show
};

}  // namespace dog
