// The entry point of the player, Zelbar.
#include "player/bar/PlayerEntry.h"

int main(int argc, char **argv)
{
    return zelbar::runPlayer(argc, argv);
}
