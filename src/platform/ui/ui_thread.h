#pragma once
// Running a step on the user-interface thread from any thread, and waiting for it: how
// worker threads show a dialog, which only that thread may do.

#include <functional>
#include <stop_token>

namespace korva::ui {

/// Runs `work` on the user-interface thread and returns once it has run; a failure it
/// raises is raised here. Called on that thread (or before an application exists) it runs
/// at once. From another thread the caller sleeps until the step has run, or until `stop`
/// is requested: then it returns false at once, and a step that has not started yet never
/// runs (one already running, a dialog on screen, finishes on its own).
bool runOnUiThread(std::function<void()> work, std::stop_token stop = {});

}  // namespace korva::ui
