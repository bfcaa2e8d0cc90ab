#pragma once

class QWidget;

namespace mnsx::platform {

// The window system the program was designed for paints what changed in a control when
// its window is repainted or at the next idle moment; repainting one control at once
// paints that control alone. Qt paints everything that changed whenever anything is
// repainted, so a list emptied to be refilled was painted empty by the next button's
// repaint, and then again full. A control can hold its repaints back until its window
// is next repainted (Form::repaintNow) or the program is next idle, whichever comes first.
void holdRepaints(QWidget& widget);

// Lets every held control repaint, all of it, at the next repaint of its window.
void releaseHeldRepaints();

} // namespace mnsx::platform
