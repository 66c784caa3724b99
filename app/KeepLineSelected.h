#pragma once

class QListWidget;

// Keeps the selection of a single-selection list as the user chose it:
// - only the left button selects a line; Qt lets the middle button and the
//   others select too, and selecting a vial line loads it into the step
//   editor, dropping what was typed there;
// - the current line stays selected. Qt lets Ctrl+click clear the selection
//   while the line stays current, and the commands that act on the current
//   line would then act on a line the user no longer sees selected.
void KeepLineSelected(QListWidget &list);
