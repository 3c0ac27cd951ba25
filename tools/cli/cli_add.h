#pragma once
// velmora_cli add START MINUTES SUBJECT [--remind MINUTES] [--all-day]
// [--user USERID] [--db PATH]: one appointment added as the editor adds it.

namespace velmora::cli {

int runAdd(int argc, char* argv[]);

} // namespace velmora::cli
