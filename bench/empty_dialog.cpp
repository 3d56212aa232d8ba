// The floor of the toolkit: a Qt 6 program that shows one empty frameless
// dialog, the size of the calculator's main dialog, and waits. The start-up
// benchmark measures it exactly as it measures the calculator.
#include <QApplication>
#include <QDialog>

int main(int argc, char **argv) {
  QApplication application(argc, argv);
  QDialog dialog(nullptr, Qt::FramelessWindowHint);
  dialog.resize(270, 488);
  dialog.show();
  return application.exec();
}
