#pragma once
// The character status of this game's fighters: the toolkit's status plus the
// hooks that tie a fight to the dog levels.
//   - health bars: the player's HUD bar and an enemy's bar (hidden until it is
//     first hurt) show health / Tempvalue, the health at start;
//   - the player's death ("Player" tag) fails the level (before its object goes)
//     and closes the toolkit's windows on it;
//   - an enemy that dies leaving a death body counts one level goal;
//   - the cat ("Toon_Cat_IP") hit in levels 2, 6 and 9 loses its brain and its
//     status and counts one level goal per hit it still takes;
//   - every death stores "Tutodeath" = 1.
#include "platform/engine/UiGraphics.h"
#include "platform/rpg_toolkit/CharacterStatus.h"

namespace dog {

class CharacterStatusC : public CharacterStatus {
  public:
    static constexpr const char* kCatName = "Toon_Cat_IP";

    Ref<Image> healthImage;           // this character's bar fill
    float Tempvalue = 0;              // health at start: the bar is full at this value
    float currenthealth = 0;          // kept for scene data; nothing reads it
    Ref<SceneObject> EnemyHealthBar;  // an enemy's bar, shown at its first hurt

    static bool CatLevel(int levelid) { return levelid == 2 || levelid == 6 || levelid == 9; }

    void AddHealth(int amount) override;
    void Die() override;
    static void Describe(TypeBuilder<CharacterStatusC>& t);

  protected:
    void OnStarted() override;
    void OnHealthChanged() override;

  private:
    void FillBar();
    void CatHit();
};

}  // namespace dog
