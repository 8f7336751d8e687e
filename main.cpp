#include "StartUp.h"
#include "frmCover.h"

int main(int argc, char* argv[])
{
    return runtime::startUp<frmCover>(argc, argv);
}
