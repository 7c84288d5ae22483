// What is dropped onto a window is the host's to take, never the web view's to navigate to. A
// drag that started in the same page stays the page's own HTML drag and drop (the engine never
// navigates for those); anything from another window or program is refused at the window, so
// no drop can load a page into a window, the launcher's least of all. Nothing in the host takes
// dropped files, so refusing them loses nothing.
#pragma once

namespace vellmoor {

enum class DragSource { SameView, OtherWindow, OtherProgram };
enum class DropVerdict { PageHandles, Refuse };

DropVerdict decide_drop(DragSource source);

}  // namespace vellmoor
