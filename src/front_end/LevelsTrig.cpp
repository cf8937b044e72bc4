/*
 * Checks a level trigger's scene setup once, on creation, and logs each mismatch. The checks are
 * independent, so one trigger can produce both lines, and neither changes the level, the tag or
 * the object.
 */
#include "front_end/LevelsTrig.h"

#include "platform/engine/World.h"

namespace dog {

void LevelsTrig::OnCreate() {
    if (levlsid < 0 || levlsid > 10)
        world().console().Logf(
            "LevelsTrig on '{}' offers level {}, not a career level 0..10; check its levlsid",
            object().Path(), levlsid);
    if (!object().CompareTag(kTag))
        world().console().Logf(
            "LevelsTrig on '{}' is tagged '{}', not '{}'; no dog will be offered its level",
            object().Path(), object().tag(), kTag);
}

void LevelsTrig::Describe(TypeBuilder<LevelsTrig>& t) {
    t.Field("levlsid", &LevelsTrig::levlsid);
}

}  // namespace dog
