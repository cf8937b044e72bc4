#pragma once
// What the choice buttons of one level show, by choice number: the button's
// sprite and the words on it.
#include <string>
#include <vector>

#include "platform/engine/TypeRegistry.h"

namespace dog {

struct Choices {
    std::vector<std::string> Choiceimages;  // sprite names, by choice number
    std::vector<std::string> Choicelabels;  // button labels, by choice number; "" keeps the scene's

    static void Describe(TypeBuilder<Choices>& t) {
        t.Field("Choiceimages", &Choices::Choiceimages)
            .Field("Choicelabels", &Choices::Choicelabels);
    }
};

}  // namespace dog
