#include "modal_loop.h"

#include <QEventLoop>

namespace {
int g_depth = 0;
}

void run_modal_loop(QEventLoop &loop) {
  ++g_depth;
  loop.exec(QEventLoop::DialogExec);
  --g_depth;
}

int modal_loop_depth() { return g_depth; }
