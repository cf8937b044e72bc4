/*
 * Builds the JSON pieces that tests nest into a scene text: vectors and references fill component
 * fields, components fill an object's list, and objects fill a parent's children or the scene's
 * own array. Each builder returns a fresh value, so a caller can still add keys such as a rotation
 * or a tag before dumping it.
 */
#pragma once
// Small builders for scene JSON in tests: vectors, references, objects, volumes.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>

namespace dog::test {

using nlohmann::json;

inline json Vec(glm::vec3 v) {
    return json::array({v.x, v.y, v.z});
}

// The component key exists only when a name is given, so Ref_("Cam") is just {"ref": "Cam"}.
inline json Ref_(const std::string& id, const char* component = nullptr) {
    json r = {{"ref", id}};
    if (component) r["component"] = component;
    return r;
}

// An object named after its id.
inline json Obj(const std::string& id, glm::vec3 pos = {}, json components = json::array(),
                bool active = true, json children = json::array()) {
    json o = {{"id", id},
              {"name", id},
              {"position", Vec(pos)},
              {"active", active},
              {"components", components.is_null() ? json::array() : std::move(components)}};
    // A null value also counts as empty here, so the key is written only for real children.
    if (!children.empty()) o["children"] = std::move(children);
    return o;
}

inline json BoxTrigger(glm::vec3 size = {1, 1, 1}) {
    return {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", Vec(size)}};
}

}  // namespace dog::test
