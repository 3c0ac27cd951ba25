#pragma once
// Which list window each work-area page holds: each list window registers
// its factory here (the program does it before the main window is made), and
// the main window builds a page's window on its first use.

#include "velmora/shell/work_pages.h"

#include <functional>

class QWidget;

namespace velmora {

// Builds the list window inside the given page; its window title becomes
// the page's caption.
using ListWindowFactory = std::function<QWidget*(QWidget* page)>;

// Replaces an earlier registration of the page; an empty factory removes it.
void RegisterListWindow(WorkPage page, ListWindowFactory factory);
// Empty when no list window was registered for the page.
ListWindowFactory FindListWindow(WorkPage page);

} // namespace velmora
