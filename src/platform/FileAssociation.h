#pragma once
// RegisterFileType: makes a program the opener of a file extension, for the player's
// audio and playlist types and the editor's mask type.
//
// The opener is an OpenCommand: the program's path, which the file is given to as
// its one argument, or which takes all the files chosen together in one start. The
// path is kept as one argument from the caller to the desktop entry and never taken
// apart again, so that no character in it (a double quote, a blank, "$", "%") can end
// the path and start another word of the command.
//
// The registry store (HKEY_CLASSES_ROOT) gets the Windows form, each as the default
// value of its key: "." + extension → the type name, the type name → the
// description, type name + "\DefaultIcon" → the icon (only when one is given), type
// name + "\shell\open\command" → the open command. Every "." is removed from the
// extension first, which keeps its letter case; an empty extension or command
// writes nothing; an empty type name becomes the extension + "_auto_file".
//
// The same association is mirrored to the desktop, where Linux file managers look
// for it: a desktop entry for the program of the command
// ($XDG_DATA_HOME/applications/<program>.desktop, its MimeType list growing with
// each type registered for it), the default application for the extension's MIME
// type ($XDG_CONFIG_HOME/mimeapps.list, [Default Applications] and [Added
// Associations]), and, for an extension the desktop has no type for, a MIME type of
// our own ("application/x-" + the type name in small letters, blanks as "-")
// declared by a shared-mime-info package file ($XDG_DATA_HOME/mime/packages), with
// the MIME database updated by update-mime-database when that is installed. The
// Exec line is the program's path as a plain word, then %f for the file (%F for all
// the files of a program that takes several). A path that would need quotes there (a
// blank, a quote mark or another character the desktop entry rules reserve: xdg-mime
// takes the first word of the line, quote marks and all, for the program, finds no
// such program and passes the entry over for another player's) or that an Exec line
// cannot hold at all (not UTF-8, or with a "%", which launchers built on GLib refuse,
// or a control character) is started through a launcher of our own instead: a shell
// script $XDG_DATA_HOME/Zelbar/launchers/<program> that runs the program by its
// path's own bytes with the files it is given (named in quotes itself only where the
// user's data folder needs them). The icon text ("path" or "path,index": icon index of that program) names a
// built-in picture (ProgramIcons.h) that is installed in the user's icon theme
// ($XDG_DATA_HOME/icons/hicolor/<size>x<size>/apps) and named as the MIME type's
// icon, as the program's own icon is named by its desktop entry (Icon=). Files are
// replaced atomically and only when their content changes: registering twice leaves
// the same files as once.
//
// Failures throw ClassLibError: "Failed to create key <key>" or "Failed to set data
// for '<name>'" from the store (the steps made before stay), "Unable to write to
// <path>" from the desktop files, which are written after the store, and a message
// that says why when the program needs a launcher whose own folder no Exec line can
// hold either.
#include <QString>

namespace zelbar {

struct OpenCommand {
    QString program; // the program's full path; empty: no command
    // The desktop starts the program once with all the files chosen together, rather
    // than once for each file.
    bool severalFiles = false;

    // The registry's form of the command: the program in double quotes, a blank, and
    // "%1" in double quotes.
    QString registryValue() const;
};

void RegisterFileType(QString ext, QString typeName, const QString &description,
                      const QString &icon, const OpenCommand &command);

// The pieces of the desktop mirror, on their own for the tests.
namespace association {

// The MIME type an extension (without its dot) is mirrored to: the desktop's own for
// the player's types, else one of ours made from the type name.
QString MimeTypeFor(const QString &ext, const QString &typeName);
// The desktop entry's Exec value (before the escapes of a string value) for a
// program: its path as it is when no character of it is reserved, else in double
// quotes, with ", `, $ and \ escaped by a backslash and "%" doubled; a blank, then
// %f for the file or %F for several files.
QString DesktopExec(const QString &program, bool severalFiles);
// The desktop entry's file name for a program ("zelbardrapel.desktop").
QString DesktopFileName(const QString &program);
// The icon theme's name for an icon text ("path" or "path,index"): the program's
// file name in small letters, followed by "-" and the index when it is not 0
// ("zelbar", "zelbar-1"); empty when no picture of that name is built in.
QString IconName(const QString &icon);

} // namespace association

} // namespace zelbar
