#pragma once
// The playable characters' records and the small records and markers of the
// action layer that carry data only (fall damage, hidden stats, mount clips).
#include <string>
#include <vector>

#include "platform/engine/Codecs.h"
#include "platform/engine/TypeRegistry.h"
#include "rpg/AnimateText.h"

namespace dog {

struct PlayerData {
    std::string playerName;
    TemplateRef playerPrefab;
    TemplateRef characterSelectModel;
    TextDialogue description;
    std::string guiDescription;  // picture name
    static void Describe(TypeBuilder<PlayerData>& t);
};

class CharacterDataC : public Component {
  public:
    std::vector<PlayerData> player = std::vector<PlayerData>(3);
    static void Describe(TypeBuilder<CharacterDataC>& t);
};

class FallDamage : public Component {
  public:
    bool enable = false;
    float minSurviveFall = 0.45f;
    int damageForSeconds = 30;
    Ref<SceneObject> controller;
    float surviveHeight = 0.3f;
    Ref<SceneObject> hitEffect;
    static void Describe(TypeBuilder<FallDamage>& t);
};

struct HiddenStat {
    bool doubleJump = false;
    int drainTouch = 0, autoGuard = 0, mpReduce = 0;
    static void Describe(TypeBuilder<HiddenStat>& t);
};

class MountLegacyC : public Component {
  public:
    std::string idleAnimation, movingAnimation, getOnAnimation, getOffAnimation, ridingAnimation;
    static void Describe(TypeBuilder<MountLegacyC>& t);
};

// Markers a scene can carry; they do nothing.
class SwitchAimModeC : public Component {
  public:
    static void Describe(TypeBuilder<SwitchAimModeC>&) {}
};
class TitleCanvasC : public Component {
  public:
    static void Describe(TypeBuilder<TitleCanvasC>&) {}
};

}  // namespace dog
