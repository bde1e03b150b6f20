#include "app/SampleFiles.h"

// Built with the sample-files work.
void SampleFiles::startUp() {}
void SampleFiles::PushButton9_Click() {}
