// Assembles without the IDE: the single argument is the assembler's command
// line; what the Output window would receive goes to standard output.
// Exit status 0 when the run had no error, else 1.

#include "assembler/Assembler.h"
#include "tests/support/ConsoleServices.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: run_assembler \"<options> <source>\"\n");
        return 2;
    }
    ConsoleServices services;
    platform::ScopedInstall<platform::ShellServices> install(services);
    int result = RunAssembler(argv[1]);
    std::fflush(stdout);
    return result == 1 ? 0 : 1;
}
