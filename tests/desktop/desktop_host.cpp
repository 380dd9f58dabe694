// desktop_host KIND NAME [KIND NAME ...]: a host of libpanelux.so, as the
// simulator is one: a Qt application that opens one device of each kind under
// that name (its window's title) and runs until it is ended. Built with the
// tests, never installed.

#include "devices/panelux.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: desktop_host KIND NAME [KIND NAME ...]\n");
        return 2;
    }
    QApplication app(argc, argv);
    for (int i = 1; i + 1 < argc; i += 2) {
        const int kind = std::atoi(argv[i]);
        if (OpenSim(kind, argv[i + 1], GetIOVersion()) < 0) {
            std::fprintf(stderr, "desktop_host: device kind %d did not open\n", kind);
            return 1;
        }
    }
    return app.exec();
}
