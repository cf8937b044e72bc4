#pragma once
// Turns its object at constant speeds about the object's own axes (the
// rotating swing ride turns with it).
#include "platform/engine/TypeRegistry.h"

namespace dog {

class GenericRotate : public Component {
  public:
    static inline Ref<GenericRotate> instance;  // the most recently created rotator

    float xRotationSpeed = 0;  // degrees/s about the own x axis
    float yRotationSpeed = 0;  // degrees/s about the own y axis
    float zRotationSpeed = 0;  // degrees/s about the own z axis

    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;
    void UpdateValues(float x, float y, float z);

    static void Describe(TypeBuilder<GenericRotate>& t);
};

}  // namespace dog
