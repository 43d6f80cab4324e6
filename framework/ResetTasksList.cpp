/*
 * Holds a list of reset tasks that is created by the first registration and dropped by the
 * engine's static reset.
 */
#include "framework/ResetTasksList.h"

#include "engine/base/StaticReset.h"

namespace KorvaKit::ResetAndCleanupUtilities {

struct ResetTasksListReset {
    // Destroys the vector itself, so pointers handed out earlier by ResetTasks() dangle
    // afterwards.
    static void Run() { ResetTasksList::tasks.reset(); }
};

namespace {
const engine::StaticResetRegistration resetTasks{"KorvaKit.ResetTasksList", [] { ResetTasksListReset::Run(); }};
}  // namespace

void ResetTasksList::Register(ResetTask task) {
    if (!tasks) tasks = std::make_unique<std::vector<ResetTask>>();
    tasks->push_back(std::move(task));
}

}  // namespace KorvaKit::ResetAndCleanupUtilities
