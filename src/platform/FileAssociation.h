#pragma once
// RegisterFileType: makes a program the opener of a file extension, for the player's
// audio and playlist types and the editor's mask type.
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
// command's arguments become the Exec line, each quoted by the desktop entry rules,
// "%1" becoming the file (%f), so no path can turn into another command. Files are
// replaced atomically and only when their content changes: registering twice leaves
// the same files as once.
//
// Failures throw ClassLibError: "Failed to create key <key>" or "Failed to set data
// for '<name>'" from the store (the steps made before stay), "Unable to write to
// <path>" from the desktop files, which are written after the store.
#include <QString>
#include <QStringList>

namespace zelbar {

void RegisterFileType(QString ext, QString typeName, const QString &description,
                      const QString &icon, const QString &command);

// The pieces of the desktop mirror, on their own for the tests.
namespace association {

// The MIME type an extension (without its dot) is mirrored to: the desktop's own for
// the player's types, else one of ours made from the type name.
QString MimeTypeFor(const QString &ext, const QString &typeName);
// The words of a Windows command line: blanks separate them, double quotes group.
QStringList SplitCommand(const QString &command);
// A command as a desktop entry's Exec value, quoted and escaped; "%1" is the file.
QString DesktopExec(const QString &command);
// The desktop entry's file name for the program of a command ("zelbardrapel.desktop").
QString DesktopFileName(const QString &command);

} // namespace association

} // namespace zelbar
