#include "filelist/AddFilesByDialog.h"

// Built with the file-list work.
void AddFilesByDialog::PushButton1_Click() {}
