#pragma once
// A program a benchmark started and every process below it (its web engine's helpers), found
// from the parent links in /proc, and the memory they hold together.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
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

// Proportional set size of the tree in MiB: each page shared between processes counts once,
// split between those that map it.
inline double TreePssMiB(qint64 root) {
    double kib = 0;
    for (qint64 pid : ProcessTree(root)) {
        QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
        if (!rollup.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : rollup.readAll().split('\n')) {
            if (line.startsWith("Pss:"))
                kib += line.mid(4).trimmed().split(' ').value(0).toDouble();
        }
    }
    return kib / 1024.0;
}

} // namespace vantel::bench
