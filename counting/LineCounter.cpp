#include "counting/LineCounter.h"

// Built with the counting work.
void LineCounter::PushButton2_Click() {}
