#pragma once
// File facts of the MPEG information module that come from the operating system: the
// DOS-packed last-write time and the label of the file system that holds a file.
//
// The label is found the way udev publishes it: /dev/disk/by-label holds one link per
// labelled file system, named by the label (with "\xNN" escapes), pointing to its
// block device. A file's file system matches a link when its device number is the
// device's, or, for file systems whose device number is not that of a block device
// (btrfs, for one), when the source of its mount in /proc/self/mountinfo is the
// linked device. No match, no /dev/disk (a container, say) or a network file system
// gives an empty label. Results are kept for two seconds, so that reading a folder of
// songs looks the label up once.
#include "mpeginfo/MPEGAudio.h"

#include <ctime>
#include <sys/types.h>

namespace zelbar::filefacts {

// Packed local date and time: bits 25-31 year - 1980, 21-24 month, 16-20 day,
// 11-15 hour, 5-10 minute, 0-4 second / 2. -1 for a time outside 1980 to 2107.
std::int32_t dosFileAge(std::time_t time);
// The date and time a packed value stands for; the zero date for a value that names
// none (-1, a month 0 and the like).
FileDateTime dateTimeFromDos(std::int32_t age);

std::string volumeLabelOfDevice(dev_t device);
// The same lookup over other sources, uncached (tests give it made-up ones).
std::string volumeLabelOfDevice(dev_t device, const std::string &byLabelFolder,
                                const std::string &mountInfoFile);

} // namespace zelbar::filefacts
