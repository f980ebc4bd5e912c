#include "app/CommandLine.h"
#include "engine/runtime/Runtime.h"

int main(int argc, char** argv) {
    // Made first and gone last: the game's objects, routines, assets and preference store live in it.
    engine::Runtime runtime;
    return app::RunCommandLine(argc, argv);
}
