#pragma once

// Every dialog and message box runs its own event loop. Their depth is kept,
// so that the test support can tell a new modal loop from events that a step
// processes itself.

class QEventLoop;

void run_modal_loop(QEventLoop &loop);
int modal_loop_depth();
