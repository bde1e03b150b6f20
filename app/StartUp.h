#pragma once

class Form1;

// The main window's start-up, step by step under its trap: skin, caption, icon and title, the
// hand pointer, the sample list, the columns of both lists, and the filter option as stored.
void RunFormLoad(Form1& form);
