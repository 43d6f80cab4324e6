#pragma once
// A registry of named reset tasks for tooling (a reset menu); the game registers none.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace KorvaKit::ResetAndCleanupUtilities {

struct ResetTask {
    ResetTask(std::function<void()> task, std::string name) : Task(std::move(task)), Name(std::move(name)) {}

    std::function<void()> Task;
    std::string Name;
    bool Enabled = true;
};

class ResetTasksList {
public:
    ResetTasksList() = delete;

    // Creates the list on first use and appends the task.
    static void Register(ResetTask task);
    // Null until the first registration.
    static std::vector<ResetTask>* ResetTasks() { return tasks.get(); }

private:
    static inline std::unique_ptr<std::vector<ResetTask>> tasks;
    friend struct ResetTasksListReset;
};

}  // namespace KorvaKit::ResetAndCleanupUtilities
