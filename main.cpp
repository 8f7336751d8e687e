#include "runtime/forms/StartUp.h"
#include "windows/frmCover.h"

int main(int argc, char* argv[])
{
    return runtime::startUp<frmCover>(argc, argv);
}
