#pragma once
// velmora_cli print WHAT OUT.pdf [--date YYYY-MM-DD] [--db PATH]: a list
// printed to a PDF file through the window that prints it on screen, made
// off the bus over a connection that cannot write.

namespace velmora::cli {

int runPrint(int argc, char* argv[]);

} // namespace velmora::cli
