/*
 * Starts the game: hands the command line to ZorbrixMain and returns its status.
 */
#include "game/app/game_main.h"

int main(int argc, char** argv) {
    return zorbrix::ZorbrixMain(argc, argv);
}
