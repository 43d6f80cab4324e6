#pragma once
// A content pack of the test's own in a temporary folder (named after the test and the process, so
// parallel runs never share one), with a runner for dorvane-tools commands over it.
#include "engine/base/StaticReset.h"
#include "tools/ContentFiles.h"
#include "tools/ToolCommands.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

class ScratchPackTest : public ::testing::Test {
protected:
    using Json = nlohmann::ordered_json;

    explicit ScratchPackTest(const std::string& prefix) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        content = std::filesystem::temp_directory_path() /
                  (prefix + std::string(info->name()) + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(content);
        std::filesystem::create_directories(content);
        Write("catalog.json", Json{{"entries", Json::object()}});
    }
    ~ScratchPackTest() override {
        engine::ResetAllStatics();
        std::error_code ec;
        std::filesystem::remove_all(content, ec);
    }

    void Write(const std::string& relative, const Json& json) { std::ofstream(content / relative) << json.dump(1) << "\n"; }
    std::string Text(const std::string& relative) {
        std::string text;
        Dorvane::Tools::ReadTextFile(content / relative, text);
        return text;
    }
    // Runs `dorvane-tools <args> --content <pack>`, keeping what it printed in out and err.
    int Run(std::vector<std::string> args) {
        std::vector<const char*> argv{"dorvane-tools"};
        for (const std::string& arg : args) argv.push_back(arg.c_str());
        argv.push_back("--content");
        const std::string folder = content.string();
        argv.push_back(folder.c_str());
        out.str("");
        err.str("");
        const int code = Dorvane::Tools::RunTool(static_cast<int>(argv.size()), argv.data(), out, err);
        engine::ResetAllStatics();
        return code;
    }

    std::filesystem::path content;
    std::ostringstream out, err;
};
