// Demo scenes written in code: each file of the examples folder registers its scenes with
// QV_DEMO_SCENE, and the demo renders every registered scene after the form files, in name order.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace demo {

// Renders one scene into the output folder; false when it failed.
using TSceneFunc = std::function<bool(const std::filesystem::path& OutDir)>;

inline std::map<std::string, TSceneFunc>& Scenes() {
  static std::map<std::string, TSceneFunc> Map;
  return Map;
}

struct TSceneRegistration {
  TSceneRegistration(const char* Name, TSceneFunc Func) { Scenes()[Name] = std::move(Func); }
};

}  // namespace demo

#define QV_DEMO_CONCAT2(a, b) a##b
#define QV_DEMO_CONCAT(a, b) QV_DEMO_CONCAT2(a, b)
// QV_DEMO_SCENE("name", Function): renders the scene "name" through Function(OutDir).
#define QV_DEMO_SCENE(Name, Func) static ::demo::TSceneRegistration QV_DEMO_CONCAT(QvDemoScene_, __LINE__)(Name, Func)
