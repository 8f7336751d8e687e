// The baseline for the start-up figures: an empty Qt window, started the same way.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Empty Qt Window"));
    window.setFixedSize(565, 356);
    window.show();
    return application.exec();
}
