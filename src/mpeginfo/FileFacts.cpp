// The file facts that the operating system gives: the DOS-packed last-write time of a
// file and the label of the file system that holds it.
#include "mpeginfo/FileFacts.h"

#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace zelbar::filefacts {

// Works in the process's local time zone, and the two-second field keeps sec/2, so an odd second
// is rounded down. A year offset of 64 or more sets bit 31, which makes the result negative. It
// still never equals -1, because the month field can never hold 15.
std::int32_t dosFileAge(std::time_t time)
{
    std::tm local{};
    if (!localtime_r(&time, &local))
        return -1;
    const int year = local.tm_year + 1900;
    if (year < 1980 || year > 2107)
        return -1;
    const std::uint32_t packed = std::uint32_t(year - 1980) << 25 |
                                 std::uint32_t(local.tm_mon + 1) << 21 |
                                 std::uint32_t(local.tm_mday) << 16 |
                                 std::uint32_t(local.tm_hour) << 11 |
                                 std::uint32_t(local.tm_min) << 5 |
                                 std::uint32_t(local.tm_sec / 2);
    return static_cast<std::int32_t>(packed);
}

// Any packed value is decoded first and checked afterwards. -1 unpacks to month 15 and is turned
// into the zero date. A second field of 30 or 31 gives 60 or 62, which the check also rejects. The
// day limit for February is 29 whatever the year.
FileDateTime dateTimeFromDos(std::int32_t age)
{
    const auto packed = static_cast<std::uint32_t>(age);
    FileDateTime t;
    t.Year = int(packed >> 25) + 1980;
    t.Month = int(packed >> 21 & 15);
    t.Day = int(packed >> 16 & 31);
    t.Hour = int(packed >> 11 & 31);
    t.Minute = int(packed >> 5 & 63);
    t.Second = int(packed & 31) * 2;
    static constexpr int MonthDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (t.Month < 1 || t.Month > 12 || t.Day < 1 || t.Day > MonthDays[t.Month - 1] ||
        t.Hour > 23 || t.Minute > 59 || t.Second > 59)
        return {};
    return t;
}

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// udev writes characters that are unsafe in a file name as "\xNN".
std::string decodeUdevName(const std::string &name)
{
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' &&
            hexDigit(name[i + 2]) >= 0 && hexDigit(name[i + 3]) >= 0) {
            out += static_cast<char>(hexDigit(name[i + 2]) * 16 + hexDigit(name[i + 3]));
            i += 3;
        } else {
            out += name[i];
        }
    }
    return out;
}

// The kernel writes blanks and the like in mount table fields as "\NNN" (octal).
std::string decodeMountField(const std::string &field)
{
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' &&
            field[i + 1] <= '3' && field[i + 2] >= '0' && field[i + 2] <= '7' &&
            field[i + 3] >= '0' && field[i + 3] <= '7') {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                     (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

// The label is already decoded; node is the stat of what the link points to, since stat follows
// links.
struct LabelledNode {
    std::string label;
    struct stat node;
};

// A missing or unreadable folder gives an empty list. Entries whose stat fails, such as dangling
// links, are left out.
std::vector<LabelledNode> labelledNodes(const std::string &folder)
{
    std::vector<LabelledNode> nodes;
    DIR *dir = opendir(folder.c_str());
    if (!dir)
        return nodes;
    while (const dirent *entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        LabelledNode node{decodeUdevName(name), {}};
        if (stat((folder + "/" + name).c_str(), &node.node) == 0)
            nodes.push_back(std::move(node));
    }
    closedir(dir);
    return nodes;
}

// Two block device nodes match when they name the same device; any other pair matches only when it
// is the very same file.
bool sameNode(const struct stat &a, const struct stat &b)
{
    if (S_ISBLK(a.st_mode) && S_ISBLK(b.st_mode))
        return a.st_rdev == b.st_rdev;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Sources of the mounts whose device number is the given one.
std::vector<std::string> mountSources(dev_t device, const std::string &mountInfoFile)
{
    std::vector<std::string> sources;
    std::ifstream in(mountInfoFile);
    const std::string wanted =
        std::to_string(major(device)) + ":" + std::to_string(minor(device));
    std::string line;
    while (std::getline(in, line)) {
        // "id parent major:minor root mount-point options [tags...] - type source options"
        std::istringstream fields(line);
        std::string id, parent, numbers;
        if (!(fields >> id >> parent >> numbers) || numbers != wanted)
            continue;
        std::string field;
        // Skips the mount point, options and optional tags up to the separator.
        while (fields >> field && field != "-") {
        }
        std::string type, source;
        if (fields >> type >> source)
            sources.push_back(decodeMountField(source));
    }
    return sources;
}

} // namespace

std::string volumeLabelOfDevice(dev_t device, const std::string &byLabelFolder,
                                const std::string &mountInfoFile)
{
    // With no labelled nodes the mount table is never read.
    const std::vector<LabelledNode> nodes = labelledNodes(byLabelFolder);
    if (nodes.empty())
        return {};
    // A link whose device is the file's own device number wins before any mount source is tried.
    for (const LabelledNode &node : nodes)
        if (S_ISBLK(node.node.st_mode) && node.node.st_rdev == device)
            return node.label;
    for (const std::string &source : mountSources(device, mountInfoFile)) {
        struct stat sourceNode;
        if (stat(source.c_str(), &sourceNode) != 0)
            continue;
        for (const LabelledNode &node : nodes)
            if (sameNode(node.node, sourceNode))
                return node.label;
    }
    return {};
}

// One map, guarded by a static mutex, serves all callers. The lookup itself runs while the lock is
// held, so a second caller waits for it. Empty labels are stored as well.
std::string volumeLabelOfDevice(dev_t device)
{
    using Clock = std::chrono::steady_clock;
    static std::mutex mutex;
    static std::map<dev_t, std::string> labels;
    static Clock::time_point filled;

    std::lock_guard lock(mutex);
    const auto now = Clock::now();
    // The whole map is dropped once two seconds have passed since it was last cleared, not per
    // entry. Because filled starts at the clock's epoch, the first call clears the map too.
    if (now - filled > std::chrono::seconds(2)) {
        labels.clear();
        filled = now;
    }
    auto found = labels.find(device);
    if (found == labels.end())
        found = labels.emplace(device, volumeLabelOfDevice(device, "/dev/disk/by-label",
                                                           "/proc/self/mountinfo"))
                    .first;
    return found->second;
}

} // namespace zelbar::filefacts
