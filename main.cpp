#include "startup/StartUp.h"
#include "windows/frmCover.h"

// Runs startup::startUp with frmCover and returns its result as the exit code.
int main(int argc, char* argv[])
{
    return startup::startUp<frmCover>(argc, argv);
}
