// Another program for the tests of the port diagnosis: holds a serial port
// open the way the tool does, until its standard input ends.
//   portholder DEVICE
// prints "held" once the port is open, or why it did not open.
#include <iostream>

#include <QCoreApplication>

#include "port/porterror.h"
#include "port/qtserialport.h"

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: portholder DEVICE\n";
        return 2;
    }
    nubric::QtSerialPort port;
    const nubric::PortResult<void> opened = port.open(nubric::SerialSettings{argv[1]});
    if (!opened) {
        std::cout << nubric::portErrorText(opened.error()) << std::endl;
        return 1;
    }
    std::cout << "held" << std::endl;
    for (char c = 0; std::cin.get(c);) {
    }
    return 0;
}
