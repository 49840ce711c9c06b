#pragma once
// A program a benchmark started and every process below it (its web engine's helpers), found
// from the parent links in /proc, and the memory they hold together.
#include <algorithm>
#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <unistd.h>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vantel::bench {

// The process and every descendant.
inline std::vector<qint64> ProcessTree(qint64 root) {
    std::vector<std::pair<qint64, qint64>> links; // pid, parent
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        QFile stat("/proc/" + entry + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            links.emplace_back(pid, fields[1].toLongLong());
    }
    std::vector<qint64> tree{root};
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (const auto& [pid, parent] : links)
            if (parent == tree[i])
                tree.push_back(pid);
    return tree;
}

// The kibibytes a smaps_rollup field ("Pss:", "Pss_Anon:") gives a process; nothing when the
// kernel has no such field, 0 when the process has gone.
inline std::optional<double> RollupKiB(qint64 pid, const QByteArray& field) {
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!rollup.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : rollup.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toDouble();
    }
    return std::nullopt;
}

// Adds the frames of the process's resident pages that are not private anonymous memory
// (files, libraries, shared memory) to frames. False when the kernel hides frame numbers
// (they need CAP_SYS_ADMIN).
inline bool AddSharedFrames(qint64 pid, std::unordered_set<uint64_t>& frames) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return true; // the process has gone
    const QByteArray areas = maps.readAll();
    const int pagemap = open(qPrintable(QStringLiteral("/proc/%1/pagemap").arg(pid)), O_RDONLY);
    if (pagemap < 0)
        return true;
    const uint64_t pageSize = uint64_t(sysconf(_SC_PAGESIZE));
    constexpr uint64_t kPresent = uint64_t(1) << 63;
    constexpr uint64_t kFileOrShared = uint64_t(1) << 61;
    constexpr uint64_t kFrameBits = (uint64_t(1) << 55) - 1;
    bool visible = true;
    std::vector<uint64_t> entries(4096); // one read's worth, whatever an area's size
    for (const QByteArray& line : areas.split('\n')) {
        // "start-end perms offset dev inode [path]"; private anonymous areas have inode 0.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 5 || fields[4] == "0")
            continue;
        const QList<QByteArray> range = fields[0].split('-');
        const uint64_t first = range.value(0).toULongLong(nullptr, 16) / pageSize;
        const uint64_t last = range.value(1).toULongLong(nullptr, 16) / pageSize;
        for (uint64_t page = first; page < last; page += entries.size()) {
            const uint64_t count = std::min<uint64_t>(entries.size(), last - page);
            const ssize_t bytes = pread(pagemap, entries.data(), count * sizeof(uint64_t),
                                        off_t(page * sizeof(uint64_t)));
            if (bytes <= 0)
                break;
            for (size_t i = 0; i < size_t(bytes) / sizeof(uint64_t); ++i) {
                const uint64_t entry = entries[i];
                if ((entry & kPresent) == 0 || (entry & kFileOrShared) == 0)
                    continue;
                if ((entry & kFrameBits) == 0)
                    visible = false;
                else
                    frames.insert(entry & kFrameBits);
            }
        }
    }
    close(pagemap);
    return visible;
}

// The memory a process tree holds, in MiB.
struct TreeMemory {
    // Every resident page of the tree counted once, however many of its processes map it: the
    // proportional set size the tree would have alone on the machine. Nothing when it cannot be
    // read exactly (see kPssFallbackNote).
    std::optional<double> residentMiB;
    // The sum of the processes' proportional set sizes: a page shared with programs outside the
    // tree (the same web engine libraries in another program) counts only in part, so it drifts
    // with whatever else runs.
    double pssMiB = 0;
    std::size_t processes = 0;

    double comparable() const { return residentMiB.value_or(pssMiB); }
};

// Printed where a measurement had to fall back on the proportional set size.
inline constexpr char kPssFallbackNote[] =
    "note: page frame numbers are hidden from this user (they need CAP_SYS_ADMIN) or the kernel "
    "splits no anonymous memory out, so the sum of proportional set sizes stands in; it drifts "
    "with other programs that map the same libraries";

inline TreeMemory MeasureTreeMemory(qint64 root) {
    TreeMemory memory;
    const std::vector<qint64> tree = ProcessTree(root);
    memory.processes = tree.size();
    // Private anonymous pages are shared only between a process and its forks, all in the
    // tree, so their proportional sizes add up to each page once; the rest is counted by frame.
    double anonymousKiB = 0, pssKiB = 0;
    std::unordered_set<uint64_t> frames;
    bool exact = true;
    for (qint64 pid : tree) {
        const std::optional<double> anonymous = RollupKiB(pid, "Pss_Anon:");
        exact = anonymous.has_value() && AddSharedFrames(pid, frames) && exact;
        anonymousKiB += anonymous.value_or(0);
        pssKiB += RollupKiB(pid, "Pss:").value_or(0);
    }
    memory.pssMiB = pssKiB / 1024.0;
    if (exact)
        memory.residentMiB = anonymousKiB / 1024.0 +
                             double(frames.size()) * double(sysconf(_SC_PAGESIZE)) / (1 << 20);
    return memory;
}

} // namespace vantel::bench
