#pragma once
// The choices of one level, by choice number: 0 is free, 1 and 2 are earned
// with a rewarded video.
#include <vector>

#include "level/Choosedata.h"

namespace dog {

struct Choose {
    std::vector<Choosedata> choosedata;  // by choice number 0..2

    static void Describe(TypeBuilder<Choose>& t) { t.Field("choosedata", &Choose::choosedata); }
};

}  // namespace dog
