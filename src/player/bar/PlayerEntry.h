#pragma once
// The player program's entry: the single-instance decision, the eleven windows, the
// settings and the message loop. main() only calls runPlayer.
//
// SIGTERM, SIGINT and SIGHUP close the player through the main window's close (the
// settings, the playlist and the equalizer are saved), as a session logout expects.
// A signal that arrives while the player is still starting is kept and acted on once
// the settings have been read, so that a half-filled set of controls is never saved
// over the user's settings.
namespace zelbar {

int runPlayer(int argc, char **argv);

} // namespace zelbar
