#include "game/demo/demo_app.h"

int main(int argc, char** argv) {
    return zorbrix::demo::demoMain(argc, argv);
}
