#pragma once
// The product picture of an inspection standard.
//
// Q_CHOJUNGJONGTEST_STD.path holds the picture as a network path on the
// plant's file server, "\\host\share\folder\file.jpg". The terminal never
// connects shares itself: the site mounts the share on a local folder
// ([TERMINAL] PICTUREROOT, by fstab or automount with a root-only
// credentials file), and the picture is read from there. An optional hook
// ([TERMINAL] PICTUREHOOK: a program and its arguments, split like a command
// line but never given to a shell) runs once before each reading, for sites
// that mount on demand; it gets 10 seconds.
//
// A path is only taken when its first 12 characters equal those of "\\"
// followed by the terminal's own address (pictures are kept on the server of
// the terminal's own network); then "\\host\share\rest" is read as
// PICTUREROOT/rest. Anything else (no root, an empty path, another server, an
// empty, "." or ".." component, a file that is not a picture) gives the
// no-photo picture img/no_photo.gif of the program folder.

#include "db/dbhelpers.h"

#include <QPixmap>
#include <QString>

namespace vel::quality {

// The file that stands for `storedPath` under `pictureRoot`, or empty text
// when the path is not taken (see above). `terminalAddress` is the dotted
// address of gfGetLocalIP.
QString localPicturePath(const QString &storedPath, const QString &terminalAddress, const QString &pictureRoot);

// Runs `hookLine` (program and arguments; quotes group, no shell) and waits
// at most `timeoutMs`. True when it ran and exited with 0; otherwise false
// and a record in the month's error log (a hook still running is killed).
// An empty line runs nothing and is true.
bool runPictureHook(const QString &hookLine, int timeoutMs = 10000);

// "img/no_photo.gif" in the program folder.
QString noPhotoPath();

// The picture of the standard `standardNumber`: runs the hook, reads the
// path (errors through the error handler with `location`), maps and loads
// it; the no-photo picture when any step fails.
QPixmap productPicture(const QString &standardNumber, ConRef con, const QString &location);

} // namespace vel::quality
