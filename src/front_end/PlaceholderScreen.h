#pragma once
// Stand-in behaviour of the screens not built yet (dog selection, level
// selection, gameplay): enough buttons to walk the whole scene chain. Goes
// away as each real screen lands.
#include <string>

#include "platform/engine/TypeRegistry.h"

namespace dog {

class PlaceholderScreen : public Component {
public:
    void Go(std::string scene);  // click sound, then that scene
    void PlayLevel(int level);   // "CurrentLevel" := level, then "Loading"

    static void Describe(TypeBuilder<PlaceholderScreen>& t);
};

}  // namespace dog
