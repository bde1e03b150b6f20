#include "filelist/FileDrop.h"

// Built with the drag-and-drop work.
void FileDrop::ListView1_OLEDragOver(const QMimeData*, int& effect) { effect = 0; }
void FileDrop::ListView1_OLEDragDrop(const QMimeData*) {}
