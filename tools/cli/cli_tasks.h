#pragma once
// velmora_cli tasks [VIEW] [--db PATH]: the tasks a view of the task list
// shows, a line each, chosen by the list's own view code.

namespace velmora::cli {

int runTasks(int argc, char* argv[]);

} // namespace velmora::cli
