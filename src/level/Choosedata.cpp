/*
 * Registers the four fields of Choosedata with the type builder under their own names.
 */
#include "level/Choosedata.h"

namespace dog {

void Choosedata::Describe(TypeBuilder<Choosedata>& t) {
    t.Field("Choice", &Choosedata::Choice)
        .Field("ChoicePath", &Choosedata::ChoicePath)
        .Field("EndCutScene", &Choosedata::EndCutScene)
        .Field("time", &Choosedata::time);
}

}  // namespace dog
