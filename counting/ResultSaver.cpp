#include "counting/ResultSaver.h"

// Built with the counting work.
void ResultSaver::PushButton4_Click() {}
