#include "filelist/FolderScan.h"

// Built with the folder-scan work.
void FolderScan::PushButton3_Click() {}
