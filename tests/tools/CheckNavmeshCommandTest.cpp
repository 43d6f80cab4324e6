// check-navmesh on a scene baked at load: a marker 0.05 above the walkable floor stands on the mesh, one
// 0.5 above it does not.
#include "engine/base/StaticReset.h"
#include "tools/ToolCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(CheckNavmeshCommandTest, ReportsWhetherTheMeshLiesWithinReachOfEachChecker) {
    const fs::path content = fs::temp_directory_path() / ("dorvane-navcheck-" + std::to_string(getpid()));
    fs::remove_all(content);
    fs::create_directories(content / "scenes");
    // The catalog and one scene are the entire pack, so the result does not depend on the shipped
    // content.
    std::ofstream(content / "catalog.json") << R"({"entries": {"Yard": {"file": "scenes/Yard.scene.json", "kind": "scene"}}})";
    // The floor box is 1 high and centred at -0.5, which puts its top at 0; a marker's y is
    // therefore its height above the floor. With a reach of 0.1, the marker at 0.05 is on the mesh
    // and the one at 0.5 is off.
    std::ofstream(content / "scenes/Yard.scene.json") << R"({"objects": [
      {"name": "Ground", "components": [{"$type": "NavMeshSurface", "m_CollectObjects": "All", "m_LayerMask": 1,
                                         "m_AgentRadius": 0.35, "m_AgentHeight": 1.8, "m_CellSize": 0.15, "m_CellHeight": 0.1}],
       "children": [{"name": "Floor", "position": [0, -0.5, 0], "components": [{"$type": "BoxCollider", "m_Size": [10, 1, 10]}]}]},
      {"name": "Close", "position": [1, 0.05, 1], "components": [{"$type": "NavmeshChecker"}]},
      {"name": "High", "position": [1, 0.5, 1], "components": [{"$type": "NavmeshChecker"}]}]})";
    std::ostringstream out, err;
    const std::string folder = content.string();
    const char* argv[] = {"dorvane-tools", "check-navmesh", "--scene", "Yard", "--content", folder.c_str()};
    // A checker off the mesh is a finding, not a failure of the command, so the exit code is still
    // 0.
    EXPECT_EQ(Dorvane::Tools::RunTool(6, argv, out, err), 0) << err.str();
    engine::ResetAllStatics();
    // The expected text stops after x, leaving the printed height open.
    EXPECT_NE(out.str().find("Yard: Close: on the navigation mesh: marker (radius 0.15) at (1.000, "), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("Yard: High: off the navigation mesh: none within 0.1"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("1 of 2 checker(s) on the navigation mesh"), std::string::npos) << out.str();
    std::error_code ec;
    fs::remove_all(content, ec);
}

}  // namespace
